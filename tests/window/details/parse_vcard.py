# Reads a vCard with an independent parser (vobject) and prints what it
# found as JSON: each property's values, TEL's parameters.
import json
import sys

import vobject

with open(sys.argv[1], encoding="utf-8", newline="") as card_file:
    card = vobject.readOne(card_file.read())
found = {}
for name, lines in card.contents.items():
    found[name] = [line.value if isinstance(line.value, str) else list(line.value)
                   for line in lines]
if "tel" in card.contents:
    found["tel_params"] = card.tel.params
print(json.dumps(found, ensure_ascii=False))

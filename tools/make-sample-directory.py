#!/usr/bin/env python3
"""Writes assets/sample-directory.csv: about 200 made-up people.

Deterministic (fixed seed), so the committed CSV can be regenerated exactly:
    tools/make-sample-directory.py > assets/sample-directory.csv
Every name, organisation, address and number is invented.
"""
import csv
import random
import sys

FIRST = [
    ("محمد", "mohammed"), ("أحمد", "ahmed"), ("عبدالله", "abdullah"), ("خالد", "khalid"),
    ("سعود", "saud"), ("فهد", "fahad"), ("عبدالرحمن", "abdulrahman"), ("سلطان", "sultan"),
    ("ناصر", "nasser"), ("فيصل", "faisal"), ("تركي", "turki"), ("بندر", "bandar"),
    ("ماجد", "majed"), ("يوسف", "yousef"), ("إبراهيم", "ibrahim"), ("عمر", "omar"),
    ("علي", "ali"), ("حسن", "hassan"), ("صالح", "saleh"), ("منصور", "mansour"),
    ("نورة", "noura"), ("سارة", "sara"), ("فاطمة", "fatimah"), ("مريم", "maryam"),
    ("هند", "hind"), ("ريم", "reem"), ("لطيفة", "latifa"), ("أمل", "amal"),
    ("منيرة", "munira"), ("الجوهرة", "aljawhara"), ("عائشة", "aisha"), ("دانة", "dana"),
]
FATHER = ["محمد", "عبدالعزيز", "سعد", "عبدالله", "إبراهيم", "ناصر", "حمد", "سليمان",
          "عثمان", "علي", "فهد", "راشد"]
FAMILY = [
    ("القحطاني", "alqahtani"), ("العتيبي", "alotaibi"), ("الدوسري", "aldosari"),
    ("الشمري", "alshammari"), ("الغامدي", "alghamdi"), ("الزهراني", "alzahrani"),
    ("المطيري", "almutairi"), ("الحربي", "alharbi"), ("السبيعي", "alsubaie"),
    ("العنزي", "alenazi"), ("الشهري", "alshehri"), ("البقمي", "albuqami"),
    ("الرشيد", "alrasheed"), ("السديري", "alsudairi"), ("الفيفي", "alfaifi"),
    ("الأنصاري", "alansari"), ("التميمي", "altamimi"), ("الجهني", "aljuhani"),
]
JOBS = ["مدير عام", "مهندس مدني", "محاسب", "طبيب أسنان", "مبرمج", "معلم", "مستشار قانوني",
        "مدير مشاريع", "أخصائي موارد بشرية", "صيدلي", "مصمم جرافيك", "مندوب مبيعات",
        "مهندس كهرباء", "محلل بيانات", "سكرتير تنفيذي", "رئيس قسم", "فني صيانة",
        "أستاذ جامعي", "مراجع حسابات", "مدير تسويق"]
PLACES = [
    ("شركة دلفورين للتقنية", "dalvorin-tech.example.com"),
    ("مؤسسة النخيل للمقاولات", "nakheel-build.example.com"),
    ("مستشفى الشفاء التخصصي", "alshifa-hospital.example.org"),
    ("جامعة الواحة", "oasis-uni.example.edu"),
    ("بنك الرمال الأهلي", "sands-bank.example.com"),
    ("شركة الصقر & الحمدان للتجارة", "falcon-hamdan.example.com"),
    ("وزارة التخطيط", "planning.example.gov"),
    ("مكتب الأفق للمحاماة", "horizon-law.example.com"),
    ("مدارس المستقبل الأهلية", "future-schools.example.org"),
    ("شركة البحر الأحمر للشحن", "redsea-shipping.example.com"),
    ("صيدليات الدواء", "aldawa.example.com"),
    ("مجموعة مارفيلان", "marvelan-group.example.com"),
]
COUNT = 200


def mobile(rng, used):
    while True:
        digits = "5" + "".join(rng.choice("0123456789") for _ in range(8))
        if digits not in used:
            used.add(digits)
            break
    if rng.random() < 0.7:
        return "0" + digits
    return f"+966 {digits[:2]} {digits[2:5]} {digits[5:]}"


def main():
    rng = random.Random(20240601)
    used_numbers = set()
    used_names = set()
    writer = csv.writer(sys.stdout, lineterminator="\n")
    writer.writerow(["Name", "Work", "Place", "Email", "Mobile"])
    rows = []
    while len(rows) < COUNT:
        first, first_latin = rng.choice(FIRST)
        family, family_latin = rng.choice(FAMILY)
        name = f"{first} {rng.choice(FATHER)} {family}"
        if name in used_names:
            continue
        used_names.add(name)
        place, domain = rng.choice(PLACES)
        email = f"{first_latin}.{family_latin}{len(rows) + 1}@{domain}"
        rows.append([name, rng.choice(JOBS), place, email, mobile(rng, used_numbers)])
    rows[17][3] = None  # one person without an e-mail address (NULL)
    rows[42] = ["Daniel Whitaker", "مستشار تقني", "مجموعة مارفيلان",
                "daniel.whitaker@marvelan-group.example.com", mobile(rng, used_numbers)]
    for row in rows:
        # An unquoted empty field is NULL; csv.writer would quote nothing else.
        writer.writerow(["" if value is None else value for value in row])


if __name__ == "__main__":
    main()

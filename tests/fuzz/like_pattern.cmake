# The LIKE matcher of lookups, against the column-wide search and a
# reference matcher.
marvelan_add_fuzzer(like_pattern SOURCES like_pattern.cpp LIBS marvelan_store Qt6::Core)

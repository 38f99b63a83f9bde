# The frame decoder of the reader's output.
marvelan_add_fuzzer(frames SOURCES frames.cpp LIBS marvelan_store_reading)

# The whole read path on mutated directory files, through the real reader.
marvelan_add_fuzzer(read_path SOURCES read_path.cpp LIBS marvelan_store marvelan_test_folder Qt6::Core)
target_compile_definitions(fuzz_read_path PRIVATE
  MARVELAN_READER_PATH="$<TARGET_FILE:marvelan-reader>")
add_dependencies(fuzz_read_path marvelan-reader)

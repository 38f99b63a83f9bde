# Warnings for every target of ours, and the optional sanitizer build.

# Every target of ours links marvelan_defaults: warnings, and includes
# written from the top of the source tree ("store/functions.h").
add_library(marvelan_defaults INTERFACE)
target_include_directories(marvelan_defaults INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(marvelan_defaults INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor>)

if(MARVELAN_SANITIZE)
  # -O1 and line tables only: what the sanitizers' reports need (every frame
  # with its file and line), at a little more than half the compile time of
  # -O2 -g. The ordinary build keeps its own flags.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

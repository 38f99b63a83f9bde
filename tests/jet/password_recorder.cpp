// Stands in for marvelan-reader: writes what it was started with (its
// arguments, its environment, and what its fd 4 holds) to the file that
// MARVELAN_RECORD names, one item a line, and sends nothing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* record = std::getenv("MARVELAN_RECORD");
  if (record == nullptr) return 2;
  std::FILE* out = std::fopen(record, "w");
  if (out == nullptr) return 2;
  for (int i = 0; i < argc; ++i) std::fprintf(out, "argument %s\n", argv[i]);
  for (char** e = environ; *e != nullptr; ++e) std::fprintf(out, "environment %s\n", *e);
  std::string piped;
  char buffer[256];
  for (ssize_t n = 0; (n = read(4, buffer, sizeof buffer)) > 0;)
    piped.append(buffer, std::size_t(n));
  std::fprintf(out, "fd 4 %s\n", piped.c_str());
  std::fclose(out);
  return 1;
}

// make_seed_corpus READER CORPUS: writes the seed corpora of the fuzz
// harnesses into CORPUS/<harness>/, every directory file made by our own
// writer:
//   read_path/     small .mdb files: people in Arabic, typed columns, memos
//                  on long-value pages, an empty table, no table tel, a
//                  table without a column, a Jet 3 file in code page 1256
//   frames/        what the real marvelan-reader (READER) sends for each of
//                  them, a failure report included
//   like_pattern/  patterns with their values (see like_pattern.cpp),
//                  among them long inputs full of "%"
// Run by hand when the writer or the frame format changes; the corpora are
// committed. Findings of the fuzzer are kept beside these seeds.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/mkdb/mkdb.h"

namespace {

namespace fs = std::filesystem;

std::string Repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

struct SeedFile {
  const char* name;
  std::string csv;
  const char* table = "tel";
  tools::mkdb::WriteOptions options = {};
};

std::vector<SeedFile> SeedFiles() {
  const std::string header = "Name,Work,Place,Email,Mobile\n";
  return {
      {"people_arabic", header + "محمد الحسيني,مهندس,وزارة الصحة,m@example.org,0501234567\n"
                                 "فاطمة العلي,طبيبة,شركة النيل,f@example.org,٠٥٠٢٣٤٥٦٧٨\n"
                                 "O'Brien,Clerk,Acme [HQ],o@example.org,+966 50 123\n"
                                 "100% Ltd,,\"\",,0503\n"},
      {"empty_table", header},
      {"null_and_empty", header + ",\"\",,\"\",\n\"\",,\"\",,\"\"\n"},
      {"typed_columns",
       "Name,Age:long,Salary:double,Joined:date,Notes:memo,Mobile\n"
       "a,42,-3.5,2020-01-31 13:45:10,short memo,0501\n"
       "b,,,,,\n"
       "c,-2147483648,1e10,1999-12-31,\"\",0502\n"},
      {"memo_on_long_value_pages",
       "Name,Notes:memo,Mobile\nlong," + Repeated("ملاحظة ", 700) + ",0501\n"},
      {"missing_mobile_column", "Name,Work,Place,Email\nسارة,معلمة,جامعة دمشق,s@example.org\n"},
      {"no_table_tel", header + "Omar,Clerk,Acme,o@example.org,0501\n", "people"},
      {"jet3_cp1256",
       header + "علي,سائق,بلدية حلب,a@example.org,0504\n",
       "tel",
       {tools::mkdb::JetVersion::Jet3, 1256}},
      {"compressed_text",
       header + "Omar,Clerk,Acme,o@example.org,0501\n"
                "زيد,سائق ÄÖ,شركة النقل,z@example.org,a😀a\n",
       "tel",
       {.compressText = true}},
      {"database_password",
       header + "Omar,Clerk,Acme,o@example.org,0501\n",
       "tel",
       {.password = "secret"}},
  };
}

std::string Capture(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);  // the reader's exit status says nothing the stream does not
  return out;
}

void WriteDirectorySeeds(const fs::path& corpus, const std::string& reader) {
  fs::create_directories(corpus / "read_path");
  fs::create_directories(corpus / "frames");
  for (const SeedFile& seed : SeedFiles()) {
    tools::mkdb::TableData table = tools::mkdb::parseCsv(seed.csv);
    table.name = seed.table;
    const fs::path mdb = corpus / "read_path" / (std::string(seed.name) + ".mdb");
    tools::mkdb::writeMdb(table, mdb, seed.options);
    const std::string frames = Capture("'" + reader + "' '" + mdb.string() + "' tel 2>/dev/null");
    WriteBytes(corpus / "frames" / (std::string(seed.name) + ".frames"), frames);
  }
}

struct PatternSeed {
  const char* name;
  std::string pattern;
  std::vector<std::string> values;  // "\x01" is NULL
};

std::vector<PatternSeed> PatternSeeds() {
  const std::string as = std::string(20000, 'a');
  return {
      {"percent_all", "%", {"محمد", "", "\x01", "x"}},
      {"underscore_one", "a_c", {"abc", "aXc", "ac", "abbc", "A-C"}},
      {"brackets", "[a-c]%[!0-9]", {"b1x", "d", "a5", "cz"}},
      {"arabic_case", "%مد%", {"محمد", "أحمد", "MIX مد"}},
      {"apostrophe", "O'%", {"O'Brien", "o'neil", "Obrien"}},
      {"bad_range", "[z-a]", {"a"}},
      {"unclosed", "ab[c", {"abc"}},
      {"empty_pattern", "", {"", "\x01", "a"}},
      {"case_fold_greek", "ΣΊΣΥΦΟΣ", {"σίσυφος", "ςίσυφος"}},
      {"literal_brackets", "[[]%[%]", {"[x%", "x"}},
      // Many "%" against a long text that almost matches: a backtracking
      // matcher takes exponential time here.
      {"many_percent_long_text", Repeated("%a", 60) + "%b", {as, as + "b"}},
      {"many_underscores_long_text", Repeated("_%", 200) + "z", {as}},
  };
}

void WritePatternSeeds(const fs::path& corpus) {
  fs::create_directories(corpus / "like_pattern");
  for (const PatternSeed& seed : PatternSeeds()) {
    std::string bytes = seed.pattern;
    for (const std::string& value : seed.values) {
      bytes.push_back('\0');
      bytes += value;
    }
    WriteBytes(corpus / "like_pattern" / (std::string(seed.name) + ".like"), bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_seed_corpus READER CORPUS\n";
    return 2;
  }
  try {
    WriteDirectorySeeds(argv[2], argv[1]);
    WritePatternSeeds(argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "make_seed_corpus: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

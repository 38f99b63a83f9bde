/*
 * Makes the input for the reader tests and the timing program: PeopleCsv builds CSV text,
 * WriteDirectory turns CSV into a database file and returns its path, and RequestFor wraps that
 * path for ReadDirectoryFile.
 */
#include "test_files.h"

#include <fstream>
#include <sstream>

namespace readertest {

std::string WriteDirectory(const testsupport::TemporaryFolder& folder, std::string_view name,
                           std::string_view csv, const tools::mkdb::WriteOptions& options) {
  std::string file = folder / name;
  tools::mkdb::writeMdbFromCsv(csv, file, options);
  return file;
}

// Fields depend only on the row number: row 7 takes name 7 % 6 = 1, place 7 % 4 = 3 (Lab) and
// mobile 0510000007. Adding 10000000 keeps the mobile at ten digits up to 90 million rows.
std::string PeopleCsv(std::size_t rows) {
  static const char* const kNames[] = {"أحمد", "فاطمة", "Omar", "ليلى", "Sara", "يوسف"};
  static const char* const kPlaces[] = {"مكتب الرياض", "Head office", "فرع جدة", "Lab"};
  std::string csv = "Name,Work,Place,Email,Mobile\n";
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string n = std::to_string(i);
    csv.append(kNames[i % 6]).append(" ").append(n).append(",مهندس ").append(n).append(",");
    csv.append(kPlaces[i % 4]).append(",person").append(n).append("@example.org,05");
    csv.append(std::to_string(10000000 + i)).append("\n");
  }
  return csv;
}

store::reading::ReadRequest RequestFor(const std::string& file, const std::string& reader) {
  store::reading::ReadRequest request;
  request.filePath = file;
  request.readerProgram = reader;
  return request;
}

// Binary, so that bytes are compared as stored; a file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace readertest

/*
 * Opens a database file, settles its format and password from page 0, and then serves single pages
 * into buffers the caller owns. The constructor's order matters: the header names the engine, the
 * engine gives the format, and Unlock needs the header before it can choose a check. Load later
 * uses what those steps left behind, either the decryption object or the header's page key, to
 * decode what it reads.
 */
#include "store/jet/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "store/jet/agile_decryption.h"
#include "store/jet/database_password.h"
#include "store/jet/encryption_info.h"
#include "store/jet/jet_error.h"
#include "store/jet/rc4.h"

namespace store::jet {

namespace {

// pread may return fewer bytes than asked, so it is repeated until the range is full; reaching the
// end of the file early is a failure. It takes its own offset, so reads do not depend on a shared
// file position.
bool ReadAt(int fd, std::uint8_t* into, std::size_t length, off_t offset) {
  while (length > 0) {
    const ssize_t n = pread(fd, into, length, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into += n;
    length -= std::size_t(n);
    offset += n;
  }
  return true;
}

}  // namespace

// An encrypted ACE file's header is read whether or not a password is
// given: a damaged one is refused as such before anyone is asked for one.
void PageFile::Unlock(Bytes page0, const std::optional<std::string>& password) {
  if (header_.PagesEncrypted()) {
    const AgileEncryptionInfo info = ReadEncryptionInfo(page0);
    if (!password) Fail(Fault::Encrypted, "it is an encrypted ACE database");
    decryption_ = AgileDecryption::ForPassword(info, *password, header_.pageKey);
    if (!decryption_) Fail(Fault::WrongPassword, "the password given is not the file's");
    return;
  }
  // An ACE file without encrypted pages, or an older one without a password, opens here and any
  // password given is ignored.
  if (header_.engine == Engine::Ace || !HasDatabasePassword(page0, header_)) return;
  if (!password) Fail(Fault::PasswordProtected, "it is protected by a database password");
  if (!IsDatabasePassword(page0, header_, *password)) {
    Fail(Fault::WrongPassword, "the password given is not the file's database password");
  }
}

OpenedFile OpenForReading(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    Fail(Fault::NotADatabase, std::string("it cannot be opened: ") + std::strerror(errno));
  struct stat st {};
  // Asks the open descriptor, not the path, so type and size belong to the file that was opened.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    Fail(Fault::NotADatabase, "it is not a regular file");
  }
  return {fd, std::uint64_t(st.st_size)};
}

PageFile::PageFile(OpenedFile file, const std::optional<std::string>& password) : fd_(file.fd) {
  // The page size is not known before the header is read, so up to 4096 bytes are taken; a shorter
  // file gives a shorter span.
  std::array<std::uint8_t, 4096> first{};
  const std::size_t headBytes = std::min<std::size_t>(first.size(), std::size_t(file.bytes));
  if (!ReadAt(fd_, first.data(), headBytes, 0)) {
    Fail(Fault::NotADatabase,
         std::string("its first page cannot be read: ") + std::strerror(errno));
  }
  header_ = ReadDatabaseHeader(Bytes(first.data(), headBytes));
  format_ = &FormatOf(header_.engine);
  Unlock(Bytes(first.data(), headBytes), password);
  // Jet files hold at most 2 GiB; more pages than that are not counted.
  const std::uint64_t pages = file.bytes / format_->pageBytes;
  // With 4096-byte pages the cap is 524288. A partial page at the end is not counted.
  pageCount_ = std::uint32_t(std::min<std::uint64_t>(pages, (1u << 31) / format_->pageBytes));
}

PageFile::~PageFile() {
  if (fd_ >= 0) close(fd_);
}

// The returned bytes view the buffer and last until it is loaded with another page. A buffer
// records a page number but not its file, so it must not be shared between PageFiles.
std::optional<Bytes> PageFile::Load(std::uint32_t page, PageBuffer& buffer) const {
  const std::uint32_t size = format_->pageBytes;
  if (buffer.page == page && buffer.bytes.size() == size) return Bytes(buffer.bytes);
  if (page >= pageCount_) return std::nullopt;
  buffer.bytes.resize(size);
  // Disowns the old page before overwriting it, so a failed read or decryption cannot pass for a
  // held page later.
  buffer.page = UINT32_MAX;
  if (!ReadAt(fd_, buffer.bytes.data(), size, off_t(page) * size)) return std::nullopt;
  if (decryption_ && page > 0) {
    if (!decryption_->DecryptPage(page, buffer.bytes)) return std::nullopt;
  } else if (header_.PagesEncoded() && page > 0) {
    std::array<std::uint8_t, 4> key = header_.pageKey;
    // Each page has its own key, the page number mixed in low byte first: page 0x0102 changes
    // key[0] by 0x02 and key[1] by 0x01.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] ^= std::uint8_t(page >> (8 * i));
    Rc4Xor(key, buffer.bytes);
  }
  // Set only after decoding, so a repeated Load never returns encoded bytes.
  buffer.page = page;
  return Bytes(buffer.bytes);
}

}  // namespace store::jet

// Page 0 of a Jet file: which engine wrote it, its code page, whether its
// pages are encoded or encrypted. Whether a password opens it is for the
// page file (page_file.h) to settle, before any other page is looked at.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "store/jet/bytes.h"
#include "store/jet/jet_format.h"

namespace store::jet {

// The byte by which page 0 names the engine that wrote it, and that engine;
// std::nullopt for a byte no engine writes.
inline constexpr std::size_t kVersionByteAt = 0x14;
std::optional<Engine> EngineOfVersionByte(std::uint8_t version);

struct DatabaseHeader {
  Engine engine = Engine::Jet4;
  int codePage = 0;                       // the file's code page; Jet 3 text uses it
  std::array<std::uint8_t, 4> pageKey{};  // non-zero: pages 1.. are RC4-encoded
  bool PagesEncoded() const { return pageKey != std::array<std::uint8_t, 4>{}; }
  // An ACE file with a page key: its pages are encrypted with a password
  // (encryption_info.h), not RC4-encoded.
  bool PagesEncrypted() const { return engine == Engine::Ace && PagesEncoded(); }
};

// Page 0's settings as stored: the region from 0x18 lies under a fixed RC4
// keystream, and in Jet 4 the password under a mask from the creation date.
// Throws JetError: NotADatabase.
DatabaseHeader ReadDatabaseHeader(Bytes page0);

// The password field after both masks are taken off: all zero bytes when the
// file has no password. Empty when page 0 is too short to hold it.
std::array<std::uint8_t, 40> UnmaskedPassword(Bytes page0, Engine engine);

}  // namespace store::jet

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <unzip.h>

namespace archive {

// Reads the current entry of the zip, enciphered with the traditional zip cipher, through its
// raw bytes: deciphers them with the password, inflates stored or deflated data and checks the
// CRC. None when the password is wrong or the entry is damaged. The caller has checked the
// declared sizes.
std::unique_ptr<uint8_t[]> readEncryptedEntry(unzFile zip, const unz_file_info& info, std::string_view password);

}  // namespace archive

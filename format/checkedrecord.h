// The frame the game's own files share (high scores, replays, play options):
// a four-letter magic, a u16 version, a u32 payload length, the payload and a
// u32 CRC-32 of every byte before it. Texts inside are a u8 length and that
// many bytes, none of them 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"

inline constexpr size_t kRecordFrameBytes = 14;

// The whole file for a payload. magic is four characters.
std::vector<uint8_t> frameRecord(std::string_view magic, uint16_t version, std::span<const uint8_t> payload);

// Checks the frame and hands out the version and the payload (a view into
// bytes). False with the reason in error: another magic, a length that does
// not match the file's size, or a check sum that does not match.
bool unframeRecord(std::span<const uint8_t> bytes, std::string_view magic, uint16_t& version,
                   std::span<const uint8_t>& payload, std::string& error);

// unframeRecord for a reader that knows one version: any other is refused
// ("version N is not known").
bool unframeRecordOf(std::span<const uint8_t> bytes, std::string_view magic, uint16_t knownVersion,
                     std::span<const uint8_t>& payload, std::string& error);

// A text of at most 254 bytes without 0 bytes; false (nothing written) otherwise.
bool writeRecordText(ByteWriter& out, std::string_view text);
// Reads a text; a 0 byte in it fails the stream.
std::string readRecordText(InStream& in);

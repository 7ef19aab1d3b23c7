// Writers of the standard file formats the content is delivered in: 24-bit
// BMP, 16-bit PCM WAVE and type-1 standard MIDI files, plus plain text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeText(const std::string& path, const std::string& text);
bool readText(const std::string& path, std::string& out);

std::vector<uint8_t> encodeBmp(const Image& img);
bool writeBmp(const std::string& path, const Image& img);

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int rate);

// Little-endian appenders.
void put16(std::vector<uint8_t>& v, uint32_t x);
void put32(std::vector<uint8_t>& v, uint32_t x);

// The sections of a level: Header, Style, Stats, Tools and the object
// records of the Objects section (the Map and Terrain sections are image
// records). Readers start after the section's version byte
// (LevelDirectory::enter); writers write the version byte too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/bytes.h"
#include "format/names.h"

// Header: the identification text, compared exactly.
bool readHeaderSection(InStream& in);
void writeHeaderSection(ByteWriter& out);

// Style: the style's file name, then two u16 written 0 and ignored.
bool readStyleSection(InStream& in, std::string& styleName);
bool writeStyleSection(ByteWriter& out, const std::string& styleName);

// Stats.
struct LevelStatsRecord {
  std::string name = "Untitled";
  std::string author = "Anonymous";
  uint32_t colour = 0;  // 0x00BBGGRR
  bool colourRead = false;
  int width = 0, height = 0;
  int pibbetCount = 0, toSave = 0, releaseRate = 0;
  int minutes = 0, seconds = 0;
  int viewX = 0, viewY = 0;
  int music = 0;
  std::string intro;
  std::string hints;
};
// Reads only the level name, the first field.
bool readLevelName(InStream& in, std::string& name);
// Reads the fields in their order; each field is stored only when its read
// succeeded, so a failure leaves the fields read before it.
bool readStatsSection(InStream& in, LevelStatsRecord& stats);
// Numbers are clamped to their field's range; false when a text does not
// fit a counted string (nothing useful is written then).
bool writeStatsSection(ByteWriter& out, const LevelStatsRecord& stats);

// The hints text: lines ended by CR LF; a hint is a run of non-empty lines,
// and one empty line separates two hints; two empty lines in a row end the
// list. Each hint as (first index, end index): its lines with the CR of its
// last line, without the following LF. At most maxHints are returned.
inline constexpr int kMaxHints = 50;
std::vector<std::pair<int, int>> splitHints(const std::string& hints, int maxHints = kMaxHints);

// Tools: u8 count, then pairs (u8 skill index, u8 uses). Every count starts
// at 0; pairs with an index above 7 are not part of the format and skipped.
bool readToolsSection(InStream& in, std::array<int, kSkillCount>& counts);
void writeToolsSection(ByteWriter& out, const std::array<int, kSkillCount>& counts);

// Object records of the Objects section, each opening with a u16 class.
enum : int { OBJREC_END = 0, OBJREC_STYLE_OBJECT = 1, OBJREC_BOX = 2 };
// Box types.
enum : int { BOX_METAL = 20, BOX_ONEWAY_LEFT = 21, BOX_ONEWAY_RIGHT = 22 };

// The fields of one object record as stored in a level.
struct ObjRecordSt {
  int recordClass = 0;
  // Style objects.
  int definition = 0;
  int x = 0, y = 0;
  int flipLR = 0, flipUD = 0, fake = 0, drawInBack = 0;  // 0 or 1
  int data = 0;
  // Boxes: type and rectangle, right and bottom included.
  int boxType = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Reads what follows the definition index of a style object record.
bool readPlacedFields(InStream& in, ObjRecordSt& rec);
// Reads the rectangle that follows a box type.
bool readBoxFields(InStream& in, ObjRecordSt& rec);
// Reads one whole record, class word included. False for a class other than
// 0, 1 and 2 and on a short read; class 0 reads nothing more.
bool readObjectRecord(InStream& in, ObjRecordSt& rec);
// Appends the record with its class word (class 0: the end mark alone).
void writeObjectRecord(ByteWriter& out, const ObjRecordSt& rec);

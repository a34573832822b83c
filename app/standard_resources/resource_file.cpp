// The standard binary resource file: a version-4 file that holds no resources, so that the start-up
// finds a file where an application brings none of its own. It is what the resource writer makes of
// nothing: resource 10000 describes one block, the block holds the header and an empty index.
#include "app/standard_resources/standard_resources.h"
#include "core/resources/resource_format.h"
#include "zem/app.h"

namespace zem {
namespace {

static_assert(kHeaderBytes == 12);

// Magic, version, no index entries, the index right after the header; all big-endian.
constexpr uint8_t kEmptyFile[kHeaderBytes] = {
    0xDE, 0xAD,
    0xC0, 0xDE,             //
    0x00, kResfileVersion,  //
    0x00, 0x00,             //
    0x00, 0x00,
    0x00, kHeaderBytes,
};

// Total length, first block and block size, as the writer states them.
constexpr char kInfo[] = "12 10001 4096";
static_assert(kStandardFirstBlock == 10001 && kStandardBlockSize == 4096 && sizeof kEmptyFile == 12,
              "the description states the file");

constexpr PM_RESOURCE kTable[] = {
    {RT_RCDATA, RID_RESOURCE_FILE, kInfo, sizeof kInfo},
    {RT_RCDATA, kStandardFirstBlock, kEmptyFile, sizeof kEmptyFile},
};

}  // namespace

const std::span<const PM_RESOURCE> kStandardResourceFile{kTable};

}  // namespace zem

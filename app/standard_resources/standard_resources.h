// The standard resources that every application brings: everything with a fixed id that the libraries
// load, and the menu bar of a configuration that names none. One table a kind; standard_tables lists
// them all.
#pragma once

#include <cstdint>
#include <span>

#include "pm/resources.h"

namespace zem {

// The library's texts (with the built-in defaults) and the faces that the font families name.
extern const std::span<const PM_RESOURCE> kStandardStrings;
// The about box, the ask dialog, the print progress dialog, the string prompt and page setup.
extern const std::span<const PM_RESOURCE> kStandardDialogs;
// The two bitmap brush patterns.
extern const std::span<const PM_RESOURCE> kStandardBitmaps;
// The pointers beside the platform's own, and the frame's icon.
extern const std::span<const PM_RESOURCE> kStandardPointers;
// The frame's accelerators.
extern const std::span<const PM_RESOURCE> kStandardAccelerators;
// The menu bar of a configuration that names none.
extern const std::span<const PM_RESOURCE> kStandardMenus;
// An empty binary resource file: its description and its one block.
extern const std::span<const PM_RESOURCE> kStandardResourceFile;

// Every table above, in that order.
std::span<const std::span<const PM_RESOURCE>> standard_tables();

// Control ids of the standard dialogs that the library addresses.
namespace dialog_control {
constexpr uint16_t kOk = 1;      // the first button of the ask dialog, OK elsewhere
constexpr uint16_t kCancel = 2;  // Cancel; the third button of the ask dialog
constexpr uint16_t kJobProperties = 3;
constexpr uint16_t kSecondButton = 4;   // ask dialog
constexpr uint16_t kQueueList = 4;      // page setup
constexpr uint16_t kDocumentTitle = 4;  // print progress
constexpr uint16_t kMessage = 5;        // ask dialog, string prompt; the status of print progress
constexpr uint16_t kIcon = 6;           // stays at its distance from the top when the dialog grows
constexpr uint16_t kHelp = 7;           // hidden
constexpr uint16_t kAnswer = 8;         // the entry field of the string prompt
constexpr uint16_t kMeasure = 10;       // a hidden multi-line edit that measures the message
constexpr uint16_t kLabel = 11;         // texts that nothing addresses
constexpr uint16_t kSecondLabel = 12;
}  // namespace dialog_control

// The standard blocks of the binary resource file: a file of no resources.
constexpr uint16_t kStandardFirstBlock = 10001;
constexpr uint16_t kStandardBlockSize = 4096;

}  // namespace zem

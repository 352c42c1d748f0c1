#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui/widgets/CRecordEvent.h"
#include "game/app/xml/CXmlNode.h"

// The files of a recorded play-through, in the working folder (the program folder), NN being two
// decimal digits: record_NN.xml (the mouse events and the debug board loader's switches),
// record_NN_profiles.xml (the profiles when recording started) and record_NN_randoms.rnd (the
// random numbers, see RecordedRandoms).
//
// record_NN.xml: root "root" with one child per event in recording order, its attributes decimal:
//   mouse_move   cnt x y
//   mouse_down   cnt x y click      (a double click is a mouse_down with click 2 or -2)
//   mouse_up     cnt x y click
//   board        cnt path         (the debug board loader's switch, path relative to the
//                                  program folder)
// cnt is the widget manager's update count at which the event arrived.
namespace Lark {

constexpr int32_t kLastRecordNumber = 99;

// CRecordEvent::GetType of the kinds of event.
constexpr int32_t kRecordedMouseDown = 0;
constexpr int32_t kRecordedMouseMove = 2;
constexpr int32_t kRecordedMouseUp = 3;
constexpr int32_t kRecordedBoard = 4;

// A board the debug board loader switched to. The loader answers a key that no mouse event
// carries, so the replay switches at the recorded update instead of reading the key.
class CBoardRecordEvent : public CRecordEvent {
public:
    CBoardRecordEvent(uint32_t updateCount, std::string path)
        : CRecordEvent(updateCount, 0, 0), path(std::move(path)) {}
    int32_t GetType() const override { return kRecordedBoard; }
    const std::string& GetPath() const { return path; }

private:
    std::string path;
};

// The button code of a down or up event; 0 for a move.
int32_t GetRecordedButtonCode(const CRecordEvent& event);

// "record_NN", the stem the three files share.
std::string RecordName(int32_t number);
std::string RecordEventsFile(const std::string& recordName);
std::string RecordProfilesFile(const std::string& recordName);
std::string RecordRandomsFile(const std::string& recordName);

// The first record name whose events file does not exist (as a file or a folder); record_99 when
// all of record_00 to record_99 exist, which is then written over.
std::string ChooseRecordName();

std::unique_ptr<CXmlNode> WriteRecordedEvents(const std::vector<std::unique_ptr<CRecordEvent>>& events);
// Appends the events of the tree in file order. Children of other names are passed over; a
// missing attribute reads as 0, and a negative count as 0 (the event is due at once).
void ReadRecordedEvents(const CXmlNode& root, std::vector<std::unique_ptr<CRecordEvent>>& events);

}  // namespace Lark

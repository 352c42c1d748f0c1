/*
 * Names the files of a recording and turns its event list into an XML tree and back. The element
 * name stands for the event type: ElementName picks it on writing, and the reader builds the
 * matching class from it, so a new kind of event needs a change in both. ChooseRecordName gives
 * the stem from which the three file names are built.
 */
#include "game/app/profile/RecordFiles.h"

#include <algorithm>
#include <string_view>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPaths.h"
#include "game/app/xml/GameXmlAttributes.h"

namespace Lark {

namespace {

void SetRecordIntAttribute(CXmlNode& node, const char* name, int64_t value) {
    node.SetAttribute(name, Format("%i", value));
}

// Null marks a type that has no element; WriteRecordedEvents leaves such events out.
const char* ElementName(int32_t type) {
    switch (type) {
        case kRecordedMouseDown:
            return "mouse_down";
        case kRecordedMouseMove:
            return "mouse_move";
        case kRecordedMouseUp:
            return "mouse_up";
        case kRecordedBoard:
            return "board";
        default:
            return nullptr;
    }
}

}  // namespace

// The type number decides the downcast, so an event class may return the down or up number only if
// it is, or derives from, the class cast to here.
int32_t GetRecordedButtonCode(const CRecordEvent& event) {
    switch (event.GetType()) {
        case kRecordedMouseDown:
            return static_cast<const CMouseDownRecorEvent&>(event).GetButtonCode();
        case kRecordedMouseUp:
            return static_cast<const CMouseUpRecorEvent&>(event).GetButtonCode();
        default:
            return 0;
    }
}

std::string RecordName(int32_t number) {
    // Pads to at least two digits: 7 gives record_07.
    return Format("record_%.2i", number);
}

std::string RecordEventsFile(const std::string& recordName) {
    return recordName + ".xml";
}

std::string RecordProfilesFile(const std::string& recordName) {
    return recordName + "_profiles.xml";
}

std::string RecordRandomsFile(const std::string& recordName) {
    return recordName + "_randoms.rnd";
}

std::string ChooseRecordName() {
    // The loop stops before the last number, which is returned without looking at the disk. Only
    // the events file counts, so a leftover profiles or randoms file doesn't keep a number from
    // being chosen.
    for (int32_t number = 0; number < kLastRecordNumber; ++number) {
        const std::string name = RecordName(number);
        if (!PathExists(std::string_view(RecordEventsFile(name)))) {
            return name;
        }
    }
    return RecordName(kLastRecordNumber);
}

std::unique_ptr<CXmlNode> WriteRecordedEvents(const std::vector<std::unique_ptr<CRecordEvent>>& events) {
    auto root = std::make_unique<CXmlNode>("root");
    for (const std::unique_ptr<CRecordEvent>& event : events) {
        const char* const name = ElementName(event->GetType());
        if (name == nullptr) {
            continue;
        }
        CXmlNode& child = *root->AddChild(name);
        SetRecordIntAttribute(child, "cnt", event->GetUpdateCount());
        // A board event has only its count and path to store; its base coordinates are set to 0.
        if (event->GetType() == kRecordedBoard) {
            child.SetAttribute("path", static_cast<const CBoardRecordEvent&>(*event).GetPath());
            continue;
        }
        SetRecordIntAttribute(child, "x", event->GetX());
        SetRecordIntAttribute(child, "y", event->GetY());
        if (event->GetType() != kRecordedMouseMove) {
            SetRecordIntAttribute(child, "click", GetRecordedButtonCode(*event));
        }
    }
    return root;
}

void ReadRecordedEvents(const CXmlNode& root, std::vector<std::unique_ptr<CRecordEvent>>& events) {
    for (int32_t i = 0; i < root.GetChildCount(); ++i) {
        const CXmlNode& child = *root.GetChild(i);
        // Clipped before the cast, as -1 would turn into 4294967295 and put the event far into the
        // future.
        const auto count = static_cast<uint32_t>(std::max(GetIntAttribute(child, "cnt"), 0));
        const int32_t x = GetIntAttribute(child, "x");
        const int32_t y = GetIntAttribute(child, "y");
        if (child.name == "mouse_move") {
            events.push_back(std::make_unique<CMouseMoveRecorEvent>(count, x, y));
        } else if (child.name == "mouse_down") {
            events.push_back(std::make_unique<CMouseDownRecorEvent>(count, x, y, GetIntAttribute(child, "click")));
        } else if (child.name == "mouse_up") {
            events.push_back(std::make_unique<CMouseUpRecorEvent>(count, x, y, GetIntAttribute(child, "click")));
        } else if (child.name == "board") {
            events.push_back(std::make_unique<CBoardRecordEvent>(count, GetStringAttribute(child, "path")));
        }
    }
}

}  // namespace Lark

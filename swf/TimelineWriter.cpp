#include "swf/TimelineWriter.h"

namespace TimelineWriterBridge {

namespace {
TimelineWriter* installed = nullptr;
}

void Install(TimelineWriter* writer) {
    installed = writer;
}

TimelineWriter* Installed() {
    return installed;
}

} // namespace TimelineWriterBridge

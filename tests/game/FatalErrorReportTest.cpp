#include "app/FatalErrorReport.h"

#include <gtest/gtest.h>

namespace quarlen::fatal_error_report_test {
namespace {

// Where standard error is read, the report is the line there and nothing else: no dialog that
// would wait for a click. (The dialog itself is shown by the real binary under Xvfb and Wine.)
TEST(FatalErrorReport, WithStandardErrorReadTheLineGoesThereAlone) {
    const FatalErrorReport report(true);
    EXPECT_FALSE(report.shows_dialog());
    testing::internal::CaptureStderr();
    report.tell(
        "quarlen-fps: cannot open sound 'sounds/whoosh.mp3': Couldn't open sounds/whoosh.mp3",
        nullptr);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "quarlen-fps: cannot open sound 'sounds/whoosh.mp3': Couldn't open sounds/whoosh.mp3\n");
}

}  // namespace
}  // namespace quarlen::fatal_error_report_test

/*
 * Pins how numbered placeholders are filled from an argument list: they may come in another order
 * or repeat, a D format pads numbers with zeros, and whatever cannot be filled stays in the text
 * unchanged.
 */
#include "l10n/FormatText.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatText, FillsNumberedPlaceholders) {
    EXPECT_EQ(formatText("Buy {0} continue for {1} gems?", {1, 100}), "Buy 1 continue for 100 gems?");
    EXPECT_EQ(formatText("{1} before {0}, {0} again", {"a", "b"}), "b before a, a again");
    EXPECT_EQ(formatText("Level up! +{0} gems", {20}), "Level up! +20 gems");
}

TEST(FormatText, PadsDigitsOnRequest) {
    EXPECT_EQ(formatText("{0:D2}:{1:D2}'", {1, 2}), "01:02'");
    EXPECT_EQ(formatText("{0:D2}", {123}), "123");
    // The minus sign does not count towards the three digits, so -5 gives -005 and not -05.
    EXPECT_EQ(formatText("{0:D3}", {-5}), "-005");
    EXPECT_EQ(formatText("{0:D2}", {"ab"}), "ab") << "only numbers are padded";
}

TEST(FormatText, LeavesWhatItCannotFill) {
    EXPECT_EQ(formatText("{2} {x} {} {0", {"a"}), "{2} {x} {} {0");
    EXPECT_EQ(formatText("{0:Q}", {"a"}), "{0:Q}");
    EXPECT_EQ(formatText("no placeholders", {"x"}), "no placeholders");
}

// Filling has to be a single pass: a second one over the result would turn the inserted {1} into x
// and give "x and x".
TEST(FormatText, ArgumentsAreNotFilledAgain) { EXPECT_EQ(formatText("{0} and {1}", {"{1}", "x"}), "{1} and x"); }

}  // namespace

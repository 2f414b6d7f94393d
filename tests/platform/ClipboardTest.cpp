// Tests of the clipboard door: text and blocks of other formats on the two clipboards.
#include "headless/HeadlessTest.h"
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks that text and a block of another format displace each other on one clipboard while the
// primary selection keeps its own contents. BlockOf builds the malloc'ed blocks handed to
// SetBlock; the single test writes empty text, an image and a text block in turn, so each check
// depends on the step before it.
TClipboardBlock BlockOf(const std::string& S) {
  TClipboardBlock B;
  // The spare byte is not counted in Size; it keeps the request above zero when S is empty.
  B.Data.reset(static_cast<char*>(std::malloc(S.size() + 1)));
  std::memcpy(B.Data.get(), S.data(), S.size());
  B.Size = S.size();
  return B;
}

class ClipboardDoor : public HeadlessTest {};

TEST_F(ClipboardDoor, TextAndBlocksReplaceEachOtherOnEachClipboardAlone) {
  EXPECT_FALSE(Clipboard().HasText());
  EXPECT_TRUE(Clipboard().Formats().empty());

  Clipboard().SetAsText("");
  EXPECT_TRUE(Clipboard().HasText());  // the empty text is text
  PrimarySelection().SetAsText("primary");

  // The explicit length 5 keeps the trailing zero byte.
  Clipboard().SetBlock("image/png", BlockOf(std::string("\x89PNG\0", 5)));
  EXPECT_FALSE(Clipboard().HasText());
  EXPECT_EQ(Clipboard().GetAsText(), "");
  EXPECT_EQ(Clipboard().Formats(), std::vector<TClipboardFormat>{"image/png"});
  EXPECT_FALSE(Clipboard().GetBlock(CF_PREFTEXT));
  std::optional<TClipboardBlock> Png = Clipboard().GetBlock("image/png");
  ASSERT_TRUE(Png);
  EXPECT_EQ(std::string(Png->Data.get(), Png->Size), std::string("\x89PNG\0", 5));

  Clipboard().SetBlock(CF_PREFTEXT, BlockOf("block text"));
  EXPECT_TRUE(Clipboard().HasText());
  EXPECT_EQ(Clipboard().GetAsText(), "block text");
  EXPECT_EQ(PrimarySelection().GetAsText(), "primary");
}

}  // namespace

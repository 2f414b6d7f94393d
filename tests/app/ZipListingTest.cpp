// Tests of the ZIP listing: members stored and deflated, and damaged archives and ZIP bombs as
// bytes built here.
#include "app/ZipBytes.h"
#include "app/ZipListing.h"
#include "app/ZipLoader.h"

#include "base/Exceptions.h"
#include "base/Streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The listing of Bytes; none when they are no archive.
std::optional<std::string> Listing(const std::string& Bytes, int64_t Limit = MaxListingSize) {
  // Errors thrown by the listing pass through to the caller, so a test can tell three outcomes
  // apart: a text, no archive, and an exception.
  TStringStream Data(Bytes), Out;
  if (!WriteZipListing(Data, Out, Limit)) {
    // Data refused as no archive must leave the output untouched, without even the "Zip Format"
    // line.
    EXPECT_EQ(Out.DataString(), "");
    return std::nullopt;
  }
  return Out.DataString();
}

const std::vector<TZipMember> Example = {{"a.txt", "ab\n"}, {"b/", ""}};
// A member's content follows its name with no separator, and the listing adds one line break of
// its own. So "ab\n" ends in two breaks, and the empty "b/" in one.
const std::string ExampleListing = "Zip Format\nFile: a.txtab\n\nFile: b/\n";

TEST(ZipListing, TheExampleArchiveGivesItsFourLinesStoredOrDeflated) {
  EXPECT_EQ(Listing(MakeZip(Example).Bytes), ExampleListing);
  // The third field of a member asks for deflated data; the listing must not show which way a
  // member was stored.
  EXPECT_EQ(Listing(MakeZip({{"a.txt", "ab\n", true}, {"b/", ""}}).Bytes), ExampleListing);

  std::string Long;
  // The rows add up to 308890 bytes: 11 fixed characters in each of 20000 rows, plus 88890 digits.
  for (int I = 0; I < 20000; ++I) Long += "row " + std::to_string(I) + "\tvalue\n";
  EXPECT_EQ(Listing(MakeZip({{"s", Long}, {"d", Long, true}, {"e", ""}}).Bytes),
            "Zip Format\nFile: s" + Long + "\nFile: d" + Long + "\nFile: e\n");
}

TEST(ZipListing, EmptyArchivesCommentsAndDataThatIsNoArchive) {
  // An archive without members is still an archive, so it gives the heading alone and not nullopt.
  EXPECT_EQ(Listing(MakeZip({}).Bytes), "Zip Format\n");
  EXPECT_EQ(Listing(MakeZip(Example, "a comment").Bytes), ExampleListing);
  EXPECT_EQ(Listing("<html>text</html>"), std::nullopt);
  EXPECT_EQ(Listing(""), std::nullopt);
  // The end record must begin within the last 4096 bytes.
  EXPECT_EQ(Listing(MakeZip(Example, std::string(4074, 'c')).Bytes), ExampleListing);
  // The end record takes 22 bytes before its comment: 22 + 4074 is exactly 4096, while one more
  // comment byte puts its start out of reach.
  EXPECT_EQ(Listing(MakeZip(Example, std::string(4075, 'c')).Bytes), std::nullopt);
  // Of two end records the one nearest the end counts: this one lists an empty archive.
  std::string Empty = MakeZip({}).Bytes;
  EXPECT_EQ(Listing(MakeZip(Example).Bytes + Empty), "Zip Format\n");
}

// One way to spoil an archive, with the whole listing expected from it. What names the case in a
// failure message.
struct TDamage {
  const char* What;
  // Patches the image in place, at the offsets that MakeZip recorded in it.
  std::function<void(TZipImage&)> Damage;
  std::string Expected;
};

TEST(ZipListing, DamagedArchivesAreListedAsDamagedAndNeverReadOutside) {
  const std::string D = ZipDamagedMarker, Crc = ZipCrcMarker, Broken = std::string(ZipDamagedArchiveLine) + "\n";
  // The cases fall into three grades. A bad directory ends the listing with the Broken line, after
  // the entries already read: spoiling entry 1 still lists a.txt. A bad member gets the marker D
  // in place of its content, and the listing goes on with the next one. A wrong CRC only adds a
  // marker before the content. In the overlap case, 3 + 30 + 2 stretches the data of a.txt over
  // the local header and name of "b/", up to the directory but not into it, so the overlap has to
  // be noticed by itself, and both members are marked.
  const TDamage Cases[] = {
      {"directory beyond the data", [](TZipImage& Z) { Z.Put32(Z.EndRecord + endDirOffset, 0x7FFFFF00); },
       "Zip Format\n" + Broken},
      {"directory after the end record", [](TZipImage& Z) { Z.Put32(Z.EndRecord + endDirOffset, uint32_t(Z.EndRecord + 4)); },
       "Zip Format\n" + Broken},
      {"more entries than the directory holds", [](TZipImage& Z) { Z.Put16(Z.EndRecord + endEntries, 60000); },
       ExampleListing + Broken},
      {"entry with a wrong signature", [](TZipImage& Z) { Z.Central32(1, 0, 0x12345678); },
       "Zip Format\nFile: a.txtab\n\n" + Broken},
      {"name running past the directory", [](TZipImage& Z) { Z.Central16(1, cenNameLength, 5000); },
       "Zip Format\nFile: a.txtab\n\n" + Broken},
      {"local header beyond the data", [](TZipImage& Z) { Z.Central32(0, cenLocalOffset, 0xFFFFFFF0); },
       "Zip Format\nFile: a.txt" + D + "\nFile: b/\n"},
      {"local header inside the directory", [](TZipImage& Z) { Z.Central32(0, cenLocalOffset, uint32_t(Z.CentralEntries[0])); },
       "Zip Format\nFile: a.txt" + D + "\nFile: b/\n"},
      {"local header with a wrong signature", [](TZipImage& Z) { Z.Put32(Z.LocalHeaders[1], 0); },
       "Zip Format\nFile: a.txtab\n\nFile: b/" + D + "\n"},
      {"data running into the directory", [](TZipImage& Z) { Z.Central32(1, cenCompressed, 100); },
       "Zip Format\nFile: a.txtab\n\nFile: b/" + D + "\n"},
      {"data of 4 GiB", [](TZipImage& Z) { Z.Central32(0, cenCompressed, 0xFFFFFFFF); },
       "Zip Format\nFile: a.txt" + D + "\nFile: b/\n"},
      {"members overlapping", [](TZipImage& Z) { Z.Central32(0, cenCompressed, 3 + 30 + 2); },
       "Zip Format\nFile: a.txt" + D + "\nFile: b/" + D + "\n"},
      {"two entries for one member", [](TZipImage& Z) { Z.Central32(1, cenLocalOffset, 0); },
       "Zip Format\nFile: a.txt" + D + "\nFile: b/" + D + "\n"},
      {"wrong CRC", [](TZipImage& Z) { Z.Central32(0, cenCrc, 1); }, "Zip Format\nFile: a.txt" + Crc + "ab\n\nFile: b/\n"},
      {"stored member given as deflated", [](TZipImage& Z) { Z.Central16(0, cenMethod, 8); },
       "Zip Format\nFile: a.txt" + D + "\nFile: b/\n"},
  };
  for (const TDamage& C : Cases) {
    SCOPED_TRACE(C.What);
    // Each case needs a fresh archive, because the damage stays in the image.
    TZipImage Z = MakeZip(Example);
    C.Damage(Z);
    EXPECT_EQ(Listing(Z.Bytes), C.Expected);
  }
}

TEST(ZipListing, DeflatedDataIsTakenAtMostToItsDeclaredSize) {
  const std::string D = ZipDamagedMarker;
  const std::string Text = "one\ntwo\nthree\n";
  // Text has 14 bytes. A claim of 4 yields just "one\n", whose CRC cannot match that of the whole
  // text, so it is shown with the CRC marker. A claim of 15 is one byte more than the data gives,
  // which counts as damage. In the last case, offset 31 is the first data byte, after the 30-byte
  // local header and the one-letter name; 0xFF there selects a block type that deflate reserves.
  const TDamage Cases[] = {
      {"claims less", [](TZipImage& Z) { Z.Central32(0, cenUncompressed, 4); }, "Zip Format\nFile: t" + std::string(ZipCrcMarker) + "one\n\n"},
      {"claims more", [](TZipImage& Z) { Z.Central32(0, cenUncompressed, 15); }, "Zip Format\nFile: t" + D + "\n"},
      {"cut short", [](TZipImage& Z) { Z.Central32(0, cenCompressed, 3); }, "Zip Format\nFile: t" + D + "\n"},
      {"not deflate", [](TZipImage& Z) { Z.Bytes[Z.LocalHeaders[0] + 31] = '\xFF'; }, "Zip Format\nFile: t" + D + "\n"},
  };
  for (const TDamage& C : Cases) {
    SCOPED_TRACE(C.What);
    TZipImage Z = MakeZip({{"t", Text, true}});
    C.Damage(Z);
    EXPECT_EQ(Listing(Z.Bytes), C.Expected);
  }
}

TEST(ZipListing, AnArchiveThatUnpacksPastTheLimitStopsNamingTheMember) {
  // 3 GB claimed by a member of a few bytes: stopped before any inflating.
  TZipImage Claim = MakeZip({{"a.txt", "ab\n"}, {"bomb.bin", std::string(100, 'x'), true}});
  // Only the size declared in the directory changes; the deflated data stays as small as before.
  Claim.Central32(1, cenUncompressed, 3000000000u);
  try {
    Listing(Claim.Bytes);
    ADD_FAILURE() << "no error";
  } catch (const EReportException& E) {
    // The size is above 2147483647, so this also checks that the message doesn't show it as a
    // negative number.
    EXPECT_EQ(E.Message(), "The archive member \"bomb.bin\" unpacks to 3000000000 bytes, more than can be pasted");
  }
  // Each member fits, all of them do not.
  TZipImage Many = MakeZip({{"one", std::string(400, '1'), true}, {"two", std::string(400, '2'), true},
                             {"three", std::string(400, '3'), true}});
  // The three members unpack to 1200 bytes together, which fits in 1300.
  EXPECT_NO_THROW(Listing(Many.Bytes, 1300));
  // With a limit of 1000 the first two members fit with 800 bytes, and the third would bring the
  // sum to 1200, so the error has to name "three".
  EXPECT_THROW(
      try { Listing(Many.Bytes, 1000); } catch (const EReportException& E) {
        EXPECT_NE(E.Message().find("\"three\""), std::string::npos);
        // Thrown again so that EXPECT_THROW, which encloses the whole try block, still sees the
        // exception.
        throw;
      },
      EReportException);
}

TEST(ZipListing, ADirectoryOffsetBeyond2GiBRaisesTheRangeError) {
  TZipImage Z = MakeZip(Example);
  // The first offset that a signed 32-bit integer cannot hold. The smaller 0x7FFFFF00 in the
  // damage cases is merely reported in the listing, whereas this one must raise an error.
  Z.Put32(Z.EndRecord + endDirOffset, 0x80000000u);
  EXPECT_THROW(Listing(Z.Bytes), ERangeError);
  // The highest offset the field can hold, which would be -1 if read as signed; here the wording
  // of the error is compared.
  Z.Put32(Z.EndRecord + endDirOffset, 0xFFFFFFFFu);
  try {
    Listing(Z.Bytes);
  } catch (const ERangeError& E) {
    EXPECT_EQ(E.Message(), "Range check error");
  }
}

}  // namespace

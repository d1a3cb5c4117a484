#include "qtsupport/LocalPath.h"
#include "tests/support/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace quadrel {
namespace {

TEST(LocalPath, AnyBytesComeBackAsTheyWent)
{
    // clang-format off
    const char* const names[] = {
        "/home/ann/plain.qd2",
        "/home/ann/caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.qd2", // two-, three- and four-byte UTF-8
        "/tmp/caf\xe9.qd2",                                          // Latin-1
        "/tmp/\xff\xfe\x80",                                          // never a lead byte
        "/tmp/cut\xe2\x82",                                           // sequence cut short
        "/tmp/over\xc0\xaflong",                                      // overlong '/'
        "/tmp/\xed\xa0\x80surrogate",                                 // an encoded surrogate
        "/tmp/\xf4\x90\x80\x80past",                                  // past U+10FFFF
    };
    // clang-format on
    for (const char* name : names)
        EXPECT_EQ(LocalPath(FromLocalPath(name)), name) << name;
    // Valid UTF-8 reads as Qt reads it; a stray byte takes one character.
    EXPECT_EQ(FromLocalPath(names[1]), QString::fromUtf8(names[1]));
    EXPECT_EQ(FromLocalPath(names[2]).size(), QStringLiteral("/tmp/caf?.qd2").size());
}

TEST(LocalPath, ANameShownWithReplacementCharactersFindsItsFile)
{
    const std::string dir = testing::MakeTempDir("local-path");
    const std::string folder = dir + "/f\xf6lder";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string file = folder + "/caf\xe9.qd2";
    std::ofstream(file) << "x";

    // What a Qt file dialog hands back for these bytes.
    EXPECT_EQ(LocalPath(QFile::decodeName(file.c_str())), file);
    // A name with U+FFFD that is there as it reads stays as it reads.
    const std::string literal = dir + "/\xef\xbf\xbd.qd2";
    std::ofstream(literal) << "x";
    EXPECT_EQ(LocalPath(QFile::decodeName(literal.c_str())), literal);

    // Two names Qt shows alike: neither is guessed.
    std::ofstream(folder + "/caf\xe8.qd2") << "x";
    EXPECT_NE(LocalPath(QFile::decodeName(file.c_str())), file);
}

} // namespace
} // namespace quadrel

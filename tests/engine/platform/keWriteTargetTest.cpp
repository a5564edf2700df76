// Whether two names written one after the other end in one file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestFiles.h"
#include "platform/keWriteTarget.h"

TEST(keWriteTarget, NamesThatLeadToOneFileWhetherOrNotItIsThereYet) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir.File("video.osq"), "older output"));
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  // page.htm leads to video.osq, which exists; early.htm leads to later.osq, which the test never
  // creates.
  ASSERT_EQ(symlink("video.osq", dir.File("page.htm").c_str()), 0);
  ASSERT_EQ(symlink("later.osq", dir.File("early.htm").c_str()), 0);
  ASSERT_EQ(symlink("early.htm", dir.File("chain.htm").c_str()), 0);
  // A hard link shares video.osq's file, so only comparing the files, not their names, finds the
  // two the same.
  ASSERT_EQ(link(dir.File("video.osq").c_str(), dir.File("hard.htm").c_str()), 0);
  // This is an absolute link to dir itself, so same-folder/later.osq spells dir/later.osq through
  // another path.
  ASSERT_EQ(symlink(dir.Path().c_str(), dir.File("same-folder").c_str()), 0);
  // The folder none never exists, so this link leads into a missing folder.
  ASSERT_EQ(symlink("none/x.osq", dir.File("lost.htm").c_str()), 0);
  struct Case {
    const char* what;
    std::string a, b;
    bool same;
  };
  // Names of files not yet there must be compared by where they would be written. sub/../later.osq
  // and same-folder/later.osq both end at dir/later.osq, while later.osq and later.htm do not.
  const std::vector<Case> cases = {
      {"one name", dir.File("video.osq"), dir.File("video.osq"), true},
      {"a link to the file", dir.File("page.htm"), dir.File("video.osq"), true},
      {"a hard link", dir.File("hard.htm"), dir.File("video.osq"), true},
      {"a link to a file not yet there", dir.File("early.htm"), dir.File("later.osq"), true},
      {"the other way round", dir.File("later.osq"), dir.File("early.htm"), true},
      {"a chain of links to a file not yet there", dir.File("chain.htm"), dir.File("later.osq"), true},
      {"not there yet, spelt otherwise", dir.File("sub/../later.osq"), dir.File("later.osq"), true},
      {"not there yet, through a linked folder", dir.File("same-folder/later.osq"), dir.File("later.osq"), true},
      {"two names not yet there", dir.File("later.osq"), dir.File("later.htm"), false},
      {"the same name in another folder", dir.File("sub/later.osq"), dir.File("later.osq"), false},
      {"a link elsewhere", dir.File("early.htm"), dir.File("video.osq"), false},
      {"a link into a missing folder", dir.File("lost.htm"), dir.File("none/x.osq"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kePlatform::IsSameWriteTarget(c.a, c.b), c.same);
  }
  // The test never writes later.osq, so finding it would mean a check created it while resolving
  // names.
  EXPECT_FALSE(FileExists(dir.File("later.osq"))) << "asking makes nothing";
}

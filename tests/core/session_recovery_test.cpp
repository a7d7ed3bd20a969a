#include "settings/session_recovery.h"

#include "image/codecs.h"
#include "image/file_access.h"
#include "image/demo_image.h"
#include "image/layout.h"
#include "image/rebuild.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace sendolin {
namespace {

TEST(UnsavedChanges, FollowsWhatASaveWouldWrite) {
    auto rx = std::make_unique<Receiver>(demo_receiver(DemoVariant::ad));
    UnsavedChanges unsaved;
    EXPECT_FALSE(unsaved.changed(*rx, 0)); // nothing loaded
    unsaved.mark_kept(*rx, 0);
    EXPECT_FALSE(unsaved.changed(*rx, 0));

    const Bytes name = rx->tables.a_satname[2];
    rx->tables.a_satname[2] = "Renamed";
    EXPECT_TRUE(unsaved.changed(*rx, 0));
    rx->tables.a_satname[2] = name; // undone by hand
    EXPECT_FALSE(unsaved.changed(*rx, 0));

    // A general setting lives in the image itself.
    put_field(rx->image, layout::pin, word_str(4321));
    EXPECT_TRUE(unsaved.changed(*rx, 0));
    // Checking changed nothing: the image is rebuilt only in a copy.
    EXPECT_EQ(get_word(rx->image, layout::pin), 4321u);
    unsaved.mark_kept(*rx, 0); // saved
    EXPECT_FALSE(unsaved.changed(*rx, 0));

    // Recovered edits stay unsaved until a save, even with no edit since.
    unsaved.mark_unsaved();
    EXPECT_TRUE(unsaved.changed(*rx, 0));
}

TEST(UnsavedChanges, SavedFormIsTheSaveWithoutTouchingTheModel) {
    auto rx = std::make_unique<Receiver>(demo_receiver(DemoVariant::ci));
    rx->tables.a_satname[0] = "Changed";
    const Bytes image_before = rx->image;
    const SavedForm form = saved_form(*rx, 1);
    ASSERT_FALSE(form.refusal);
    EXPECT_EQ(rx->image, image_before);
    ASSERT_FALSE(rebuild(*rx, 1));
    EXPECT_EQ(form.image, rx->image.substr(0, layout::ci_image_size));
}

std::optional<Bytes> recovery_file(const std::string& folder) {
    std::ifstream in(recovery_path(folder), std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RecoveryKeeper, HoldsTheUnsavedEditsAndOnlyThem) {
    // A folder of this run's own, on any platform.
    const std::filesystem::path own =
        std::filesystem::temp_directory_path() /
        ("sendolin-keeper-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(&own)));
    std::filesystem::remove_all(own);
    std::filesystem::create_directories(own);
    const std::string folder = core_name(own);
    auto rx = std::make_unique<Receiver>(demo_receiver(DemoVariant::ad));
    UnsavedChanges unsaved;
    RecoveryKeeper keeper(folder);

    // An earlier run's file stays while nothing here is unsaved.
    std::ofstream(recovery_path(folder), std::ios::binary) << "earlier run";
    EXPECT_FALSE(keeper.update(*rx, 0, unsaved)); // nothing loaded
    unsaved.mark_kept(*rx, 0);
    EXPECT_FALSE(keeper.update(*rx, 0, unsaved));
    EXPECT_EQ(recovery_file(folder), Bytes("earlier run"));

    // An edit is written as the save would write it, each new one again.
    rx->tables.a_satname[2] = "Renamed";
    EXPECT_FALSE(keeper.update(*rx, 0, unsaved));
    EXPECT_EQ(recovery_file(folder), saved_form(*rx, 0).image);
    rx->tables.a_satname[3] = "Second";
    EXPECT_FALSE(keeper.update(*rx, 0, unsaved));
    EXPECT_EQ(recovery_file(folder), saved_form(*rx, 0).image);
    EXPECT_EQ(keeper.written(), saved_form(*rx, 0).image);

    // Saved: the file goes, and comes back with the next edit.
    unsaved.mark_kept(*rx, 0);
    EXPECT_FALSE(keeper.update(*rx, 0, unsaved));
    EXPECT_FALSE(recovery_file(folder));
    rx->tables.a_satname[3] = "Third";
    EXPECT_FALSE(keeper.update(*rx, 0, unsaved));
    EXPECT_EQ(recovery_file(folder), saved_form(*rx, 0).image);

    // A folder it cannot write to is reported once, not at every update.
    // (A file named like the folder's recovery file's folder stands in for
    // a read-only folder, which the superuser could still write.)
    RecoveryKeeper blocked(folder + "/recovery.bin/inside");
    rx->tables.a_satname[3] = "Fourth";
    EXPECT_TRUE(blocked.update(*rx, 0, unsaved));
    rx->tables.a_satname[3] = "Fifth";
    EXPECT_FALSE(blocked.update(*rx, 0, unsaved));

    keeper.discard();
    EXPECT_FALSE(recovery_file(folder));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace sendolin

#include "settings/session_recovery.h"

#include "image/codecs.h"
#include "image/demo_image.h"
#include "image/layout.h"
#include "image/rebuild.h"

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
} // namespace sendolin

// The channel rows of the image comparison: what the compare window lists.

#include "model/image_diff.h"

#include "image/codecs.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image/records.h"
#include "image/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sendolin {
namespace {

std::string name_at(const EditTables& t, int slot, int row) {
    return name_text(get_field(t.d_ch[slot][static_cast<std::size_t>(row)], digital_channel::name,
                               digital_channel::name_size));
}

TEST(ImageDiffRows, EachChangedChannelHasItsRowsAndFieldValues) {
    Receiver a = demo_receiver(DemoVariant::ci);
    decode_image(a);
    Receiver b = a;
    EditTables& t = b.tables;
    const int s = static_cast<unsigned char>(t.d_satdisp[0]);
    const int n = t.tv_count(s);
    ASSERT_GE(n, 6);
    const std::string first = name_at(a.tables, s, 0);
    const std::string second = name_at(a.tables, s, 1);
    const std::string third = name_at(a.tables, s, 2);
    const std::string last = name_at(a.tables, s, n - 1);
    const unsigned video = rec_word(t.d_ch[s][2], digital_channel::video_pid);
    // The last channel goes to the top, the third gets another video PID,
    // the second a new name.
    std::rotate(t.d_ch[s].begin(), t.d_ch[s].begin() + (n - 1), t.d_ch[s].begin() + n);
    put_word(t.d_ch[s][3], digital_channel::video_pid, video + 1);
    Bytes renamed(digital_channel::name_size, '\0');
    renamed.replace(0, 6, "Zweite");
    put_field(t.d_ch[s][2], digital_channel::name, renamed);

    const ImageComparison c = compare_images(a, b);
    std::vector<std::string> lines;
    for (const RowDifference& r : c.rows)
        if (r.slot == s && r.list == ListId::dtv) lines.push_back(r.text().en);
    // A new name on the same service and transponder is a rename, also where
    // the row moved, as the diff's list lines tell it.
    const std::vector<std::string> expected = {
        "\"" + second + "\" row 2 -> 3: renamed \"Zweite\"",
        "\"" + third + "\" row 3 -> 4: changed; video PID " + std::to_string(video) + " -> " +
            std::to_string(video + 1),
        "\"" + last + "\" row " + std::to_string(n) + " -> 1: moved",
    };
    EXPECT_EQ(lines, expected);
    // The lines diff prints come from the same comparison.
    bool moved_line = false;
    for (const Message& line : c.detail_lines())
        if (line.en.find("digital TV channels moved: \"" + last + "\"") != std::string::npos)
            moved_line = true;
    EXPECT_TRUE(moved_line);

    // A rename comes with the other changes of the record.
    Receiver renamed_only = a;
    put_field(renamed_only.tables.d_ch[s][0], digital_channel::name, renamed);
    const unsigned first_video = rec_word(a.tables.d_ch[s][0], digital_channel::video_pid);
    put_word(renamed_only.tables.d_ch[s][0], digital_channel::video_pid, 4711);
    const ImageComparison r = compare_images(a, renamed_only);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].text().en, "\"" + first + "\" row 1: renamed \"Zweite\"; video PID " +
                                       std::to_string(first_video) + " -> 4711");
    EXPECT_EQ(r.rows[0].text().de, "\"" + first +
                                       "\" Zeile 1: umbenannt in \"Zweite\"; Video-PID " +
                                       std::to_string(first_video) + " -> 4711");
    // Another service under another name on the same row is another channel.
    put_word(renamed_only.tables.d_ch[s][0], digital_channel::service_id, 4712);
    EXPECT_EQ(compare_images(a, renamed_only).rows.size(), 2u);
}

TEST(ImageDiffRows, AddedAndRemovedChannelsStandWhereTheirListHasThem) {
    Receiver a = demo_receiver(DemoVariant::ad);
    decode_image(a);
    Receiver b = a;
    EditTables& t = b.tables;
    const int s = static_cast<unsigned char>(t.d_satdisp[0]);
    const int n = t.radio_count(s);
    ASSERT_GE(n, 2);
    const std::string gone = name_at(a.tables, s, capacity::radio_offset);
    // The first radio channel is cut, a copy of the last appended under a new name.
    std::rotate(t.d_ch[s].begin() + capacity::radio_offset,
                t.d_ch[s].begin() + capacity::radio_offset + 1,
                t.d_ch[s].begin() + capacity::radio_offset + n);
    Bytes added(t.d_ch[s][capacity::radio_offset + n - 2]);
    Bytes name(digital_channel::name_size, '\0');
    name.replace(0, 3, "Neu");
    put_field(added, digital_channel::name, name);
    t.d_ch[s][capacity::radio_offset + n - 1] = added;

    const ImageComparison c = compare_images(a, b);
    std::vector<std::string> lines;
    for (const RowDifference& r : c.rows)
        if (r.slot == s && r.list == ListId::dradio) lines.push_back(r.text().en);
    const std::vector<std::string> expected = {
        "\"" + gone + "\" row 1: removed",
        "\"Neu\" row " + std::to_string(n) + ": added",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace sendolin

// Reordering an image after a channel list of each kind.

#include "import/list_reference_order.h"

#include "image/codecs.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image/records.h"
#include "import/list_export.h"
#include "import/vdr_writer.h"
#include "list_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sendolin {
namespace {

using namespace sendolin::testing;

// The exporters get this slot as the only satellite to write, and the order tests edit and check
// their channels in it.
constexpr int slot = 0;

Bytes name_of(const Bytes& record) {
    return rec_text(record, digital_channel::name);
}

// Builds the field at its full width from zeros, so a shorter name leaves no tail of the old one
// behind. The name must not be longer than name_size, because replace would then make the field
// grow.
void rename(Record& record, const std::string& name) {
    Bytes field(digital_channel::name_size, '\0');
    field.replace(0, name.size(), name);
    put_field(record, digital_channel::name, field);
}

struct Kind {
    const char* name;
    // Only a label for the bytes in memory: its ending picks the reader in reference_of, and the
    // import loader gets it together with the bytes.
    const char* path;
    Bytes (*write)(const EditTables&, bool ci);
};

const Kind kinds[] = {
    {"DVB2000", "list.dvb",
     [](const EditTables& t, bool ci) { return export_dvb2000(t, ci, {slot}).bytes; }},
    {"VDR", "channels.conf",
     [](const EditTables& t, bool ci) { return export_vdr(t, ci, {slot}).bytes; }},
    {"CSV", "list.csv",
     [](const EditTables& t, bool ci) { return export_csv(t, ci, slot, t.a_satdisp).bytes; }},
};

// CSV bytes go straight to a ReferenceList, while the other kinds pass through an ImportTable
// first. A CSV that is refused records a failure and yields an empty list, so the caller goes on
// and fails on its match counts.
ReferenceList reference_of(const Kind& kind, const Bytes& bytes) {
    if (std::string(kind.path).ends_with(".csv")) {
        Message refusal;
        auto list = reference_from_csv(bytes, refusal);
        EXPECT_TRUE(list) << refusal.en;
        return list.value_or(ReferenceList{});
    }
    ImportTable table;
    EXPECT_TRUE(load_import_bytes(table, bytes, kind.path, SatView::digital).ok());
    return reference_from_table(table);
}

TEST(OrderLikeList, EachKindPutsTheNamedChannelsInItsOrderAndTheOthersAfter) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Receiver rx = demo_receiver(DemoVariant::ad);
        decode_image(rx);
        EditTables& t = rx.tables;
        const int n = t.tv_count(slot);
        // Six channels are reversed, so at least two remain behind them to show that unnamed
        // channels keep their order.
        ASSERT_GE(n, 8);
        // Two channels of one name on different transponders or service ids.
        rename(t.d_ch[slot][1], "Twin");
        rename(t.d_ch[slot][5], "Twin");

        // The reference: the first six TV channels in reverse, nothing else.
        EditTables reference = t;
        // Rows 0 to 5 become 5 to 0, which takes the twin from row 1 to row 4 and the twin from
        // row 5 to row 0.
        std::reverse(reference.d_ch[slot].begin(), reference.d_ch[slot].begin() + 6);
        reference.set_tv_count(slot, 6);
        reference.set_radio_count(slot, 0);
        const Bytes bytes = kind.write(reference, rx.ci_flag);

        // Taken after the renames and before order_like_list, which rearranges t in place.
        const std::vector<Bytes> before = digital_list(t, slot, false);
        const std::vector<Bytes> radio_before = digital_list(t, slot, true);
        const ListReorderResult result = order_like_list(t, rx.ci_flag, reference_of(kind, bytes));
        const auto it = std::find_if(result.satellites.begin(), result.satellites.end(),
                                     [](const ListReorder& r) { return r.slot == slot; });
        ASSERT_NE(it, result.satellites.end());
        EXPECT_EQ(it->matched, 6);
        // The reference holds no radio channels, so all of them count as left, along with the TV
        // channels from row 6 on.
        EXPECT_EQ(it->left, n - 6 + static_cast<int>(radio_before.size()));

        // Skipping n - 6 entries from the back lands on row 5. With n = 8, rbegin() is row 7 and
        // rbegin() + 2 is row 5, so the range yields rows 5 down to 0.
        std::vector<Bytes> expected(before.rbegin() + (n - 6), before.rend());
        expected.insert(expected.end(), before.begin() + 6, before.end());
        EXPECT_EQ(digital_list(t, slot, false), expected);
        // The twins went where their own reference rows are, not swapped.
        EXPECT_EQ(name_of(digital_list(t, slot, false)[4]), "Twin");
        EXPECT_EQ(digital_list(t, slot, false)[4], before[1]);
        EXPECT_EQ(digital_list(t, slot, false)[0], before[5]);
        EXPECT_EQ(digital_list(t, slot, true), radio_before);
        EXPECT_EQ(it->moved, 6); // rows 0..5 reversed: none stays where it was
    }
}

TEST(OrderLikeList, NamesAloneMatchEachReferenceRowOnce) {
    Receiver rx = demo_receiver(DemoVariant::ad);
    decode_image(rx);
    EditTables& t = rx.tables;
    rename(t.d_ch[slot][2], "Twin");
    rename(t.d_ch[slot][4], "Twin");
    // Copies, because the rows they come from hold other records after the reordering.
    const Bytes first_twin(t.d_ch[slot][2]);
    const Bytes second_twin(t.d_ch[slot][4]);
    const Bytes third(t.d_ch[slot][3]);
    // A list without satellites, service ids or frequencies: names decide,
    // and its one group stands for every satellite.
    ReferenceList list;
    list.one_group_for_all = true;
    list.groups.push_back({});
    for (const char* name : {"Twin", "Twin"})
        list.groups[0].channels.push_back({name, std::nullopt, std::nullopt, false, false});
    list.groups[0].channels.push_back({name_of(third), std::nullopt, std::nullopt, false, false});
    // Each reference row uses up one channel: the first "Twin" takes row 2, the second takes row
    // 4, and the last takes row 3. If a channel could match twice, first_twin would fill both
    // leading places.
    order_like_list(t, rx.ci_flag, list);
    EXPECT_EQ(t.d_ch[slot][0], first_twin);
    EXPECT_EQ(t.d_ch[slot][1], second_twin);
    EXPECT_EQ(t.d_ch[slot][2], third);
}

TEST(OrderLikeList, CsvNumbersSatellitesFromOneAndEarlierExportsFromZero) {
    const char* rest = ",Astra,TV,1,ARD,11836.000,H,27500,3/4,28106\r\n";
    // The same field "4" means slot 3 under "sat" and slot 4 under "slot", so the first header
    // word alone decides whether one is subtracted.
    for (const auto& [header, first, group_slot] :
         {std::tuple{"sat", "4", 3}, std::tuple{"slot", "4", 4}}) {
        SCOPED_TRACE(header);
        Message refusal;
        const auto list = reference_from_csv(std::string(header) +
                                                 ",satellite,list,number,name,frequency,"
                                                 "polarisation,symbol rate,FEC,service id\r\n" +
                                                 first + rest,
                                             refusal);
        ASSERT_TRUE(list) << refusal.en;
        ASSERT_EQ(list->groups.size(), 1u);
        EXPECT_EQ(list->groups[0].slot, std::optional<int>(group_slot));
    }
}

TEST(OrderLikeList, ForeignCsvIsRefusedWithItsReason) {
    Message refusal;
    // A refusal is an empty optional with the reason left in the message argument.
    EXPECT_FALSE(reference_from_csv("name,frequency\r\nARD,11836\r\n", refusal));
    EXPECT_EQ(refusal.en,
              "The file is no channel list of Sendolin: its first line is not the header "
              "\"sat,satellite,list,...\" that the CSV export writes.");
}

} // namespace
} // namespace sendolin

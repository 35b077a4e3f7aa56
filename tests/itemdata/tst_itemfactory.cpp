/*
 * Checks the static helpers of OxmTaskItemAssist: making an item of the right class for a kind,
 * making an empty one after an existing item, guessing a kind from streams, path and chapters, and
 * recognising the source text of a cue track. Kinds are written as plain numbers in the tables and
 * cast where they are used, so a renumbered enum shows up as a failure. Items made by the helpers
 * do not enter the model's tree, so the tests hold them in unique_ptr, while those from
 * appendItem() stay with the model.
 */
#include "support/sandbox.h"

#include "itemdata/itemdvdroot.h"
#include "itemdata/itemimage.h"
#include "itemdata/itemunknown.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitemmodel.h"
#include "media/recordkeys.h"

#include <QAbstractItemModelTester>

#include <memory>

using Records = QVector<QMap<QString, QVariant>>;

namespace {

Records streamsOf(const QStringList &types)
{
    // A null string stands for a record without a type key, which is not the same as a type that
    // is empty: isNull() is false for "".
    Records streams;
    for (const QString &type : types)
        streams.append(type.isNull() ? QMap<QString, QVariant>{} : QMap<QString, QVariant>{{Key::Type, type}});
    return streams;
}

Records chapters(int count)
{
    // Only the number of records matters to the tests, so all of them are equal; a count of 0
    // gives an empty list.
    return Records(count, QMap<QString, QVariant>{{Key::Name, QStringLiteral("track")}});
}

} // namespace

class TestItemFactory : public QObject
{
    Q_OBJECT

private slots:
    void makes_the_class_of_each_kind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::newRow("unknown file") << 0 << "ItemUnknown";
        for (int kind = 1; kind <= 4; ++kind)
            QTest::addRow("DVD root %d", kind) << kind << "ItemDVDRoot";
        QTest::newRow("picture") << 20 << "ItemImage";
        for (const int kind : {5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22})
            QTest::addRow("plain %d", kind) << kind << "OxmTaskItem";
        // Numbers outside the enum must not fail: they give a plain item which still reports the
        // number it was made with.
        QTest::newRow("outside the kinds") << 99 << "OxmTaskItem";
        QTest::newRow("negative") << -3 << "OxmTaskItem";
    }

    void makes_the_class_of_each_kind()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        OxmTaskItemModel model;
        QAbstractItemModelTester tester(&model);
        const auto kindValue = ItemDefines::ITEM_TYPE(kind);
        // Declared after the model, so it is destroyed first, while the model and the root item it
        // refers to still exist.
        std::unique_ptr<OxmTaskItem> item(OxmTaskItemAssist::createTaskItem(kindValue, &model, model.rootItem()));
        // The meta object names the class actually created, so a plain OxmTaskItem made by mistake
        // for a special kind is noticed.
        QCOMPARE(item->metaObject()->className(), className);
        QCOMPARE(item->itemType(), kindValue);
        QCOMPARE(item->model(), &model);
        QCOMPARE(item->parent(), model.rootItem());
        QCOMPARE(item->itemData()->name(), QString());
        QCOMPARE(item->url(), QString());
        // Made, but not put into the tree: that is the caller's part.
        QCOMPARE(model.rootItem()->childCount(), 0);
        QVERIFY(!model.contains(item.get()));
    }

    void copy_form_makes_an_empty_item_of_the_same_kind()
    {
        OxmTaskItemModel model;
        QAbstractItemModelTester tester(&model);
        const QModelIndex top;
        auto *pictures = model.appendItem(ItemDefines::JointPictures, top);
        auto *picture = model.appendItem(ItemDefines::Picture, model.indexOf(pictures));
        // Gives the source a path and a property, so that the empty values checked on the copy
        // mean something.
        picture->setUrl(QStringLiteral("/photos/a.jpg"));
        picture->itemData()->setPropValue(Key::Width, 640);

        std::unique_ptr<OxmTaskItem> copy(OxmTaskItemAssist::createTaskItem(picture));
        QVERIFY(qobject_cast<ItemImage *>(copy.get()));
        QCOMPARE(copy->itemType(), ItemDefines::Picture);
        // This form takes no model or parent, and the copy does not inherit them from its source,
        // though the source sits in a tree.
        QVERIFY(!copy->model());
        QVERIFY(!copy->parent());
        QCOMPARE(copy->childCount(), 0);
        QCOMPARE(copy->url(), QString());
        QVERIFY(copy->itemData()->props().isEmpty());

        auto *folder = qobject_cast<ItemDVDRoot *>(model.appendItem(ItemDefines::DvdFolder, top));
        QMap<QString, QVariant> disc;
        // An empty disc record is enough to mark the folder as looked up, which is the state the
        // copy must not take over.
        folder->setDVDDB(disc, {});
        QVERIFY(folder->dbInfoRetrieved());
        std::unique_ptr<OxmTaskItem> folderCopy(OxmTaskItemAssist::createTaskItem(folder));
        QVERIFY(qobject_cast<ItemDVDRoot *>(folderCopy.get()));
        QCOMPARE(folderCopy->itemType(), ItemDefines::DvdFolder);
        QVERIFY(!folderCopy->dbInfoRetrieved());
    }

    void kind_tests_of_each_class_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dvdRoot");
        QTest::addColumn<bool>("image");
        QTest::newRow("unknown") << 0 << false << false;
        QTest::newRow("DVD disc") << 1 << true << false;
        QTest::newRow("DVD IFO") << 4 << true << false;
        QTest::newRow("title") << 5 << false << false;
        QTest::newRow("video") << 12 << false << false;
        QTest::newRow("picture") << 20 << false << true;
    }

    void kind_tests_of_each_class()
    {
        QFETCH(int, kind);
        QFETCH(bool, dvdRoot);
        QFETCH(bool, image);
        // Null for model and parent is a valid call: the kind tests below depend on the item
        // alone.
        std::unique_ptr<OxmTaskItem> item(
            OxmTaskItemAssist::createTaskItem(ItemDefines::ITEM_TYPE(kind), nullptr, nullptr));
        QCOMPARE(item->isDVDRootNode(), dvdRoot);
        QCOMPARE(item->isImageNode(), image);
        QVERIFY(!item->isAudioCD());
        QVERIFY(!item->isAudioCUE());
        QVERIFY(!item->dbInfoRetrieved());
    }

    void fixed_kinds_stay_whatever_is_stored()
    {
        // For these two classes the kind belongs to the class: setItemType() is accepted but
        // itemType() keeps its answer.
        std::unique_ptr<OxmTaskItem> unknown(
            OxmTaskItemAssist::createTaskItem(ItemDefines::UnknownFile, nullptr, nullptr));
        std::unique_ptr<OxmTaskItem> picture(OxmTaskItemAssist::createTaskItem(ItemDefines::Picture, nullptr, nullptr));
        unknown->setItemType(ItemDefines::Video);
        picture->setItemType(ItemDefines::Video);
        QCOMPARE(unknown->itemType(), ItemDefines::UnknownFile);
        QCOMPARE(picture->itemType(), ItemDefines::Picture);
        // The copy must go by what itemType() reports. Going by the Video kind set above would
        // make a plain item, and the cast would give null.
        std::unique_ptr<OxmTaskItem> copy(OxmTaskItemAssist::createTaskItem(unknown.get()));
        QVERIFY(qobject_cast<ItemUnknown *>(copy.get()));
    }

    void guesses_the_kind_of_streams_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<int>("kind");
        QTest::newRow("nothing") << QStringList() << 0;
        // Type names are compared without regard to case, and video decides wherever it stands in
        // the list: 12 with video, 11 with audio alone.
        QTest::newRow("audio then VIDEO") << QStringList{"Audio", "VIDEO"} << 12;
        QTest::newRow("video then audio") << QStringList{"video", "audio"} << 12;
        QTest::newRow("audio alone") << QStringList{"audio"} << 11;
        QTest::newRow("subtitle alone") << QStringList{"subtitle"} << 0;
        // A record without a type is passed over and does not end the search, so the audio stream
        // after it still counts.
        QTest::newRow("without type") << QStringList{QString(), "audio"} << 11;
    }

    void guesses_the_kind_of_streams()
    {
        QFETCH(QStringList, types);
        QFETCH(int, kind);
        QCOMPARE(int(OxmTaskItemAssist::guessType(streamsOf(types))), kind);
        // The form with path and chapters must agree with the short one as long as the path is no
        // cue sheet, even when there are chapters.
        QCOMPARE(int(OxmTaskItemAssist::guessType(QStringLiteral("/a/b.mkv"), streamsOf(types), chapters(2))), kind);
    }

    void guesses_cue_sheets_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<int>("chapterCount");
        QTest::addColumn<int>("kind");
        QTest::newRow("sheet with tracks") << "/a/b.CUE" << QStringList{"audio"} << 3 << 9;
        // The audio stream alone would give 11, but a sheet without tracks is answered with 0.
        QTest::newRow("sheet without tracks") << "/a/b.cue" << QStringList{"audio"} << 0 << 0;
        // Video outranks the sheet: the same path with three tracks gives 12 instead of 9.
        QTest::newRow("sheet with video") << "/a/b.cue" << QStringList{"audio", "video"} << 3 << 12;
        // Only the last extension counts, so ".cue.mp3" is judged by its streams.
        QTest::newRow("cue inside the name") << "/a/b.cue.mp3" << QStringList{"audio"} << 3 << 11;
        QTest::newRow("sheet, nothing read") << "/a/b.cue" << QStringList() << 2 << 9;
    }

    void guesses_cue_sheets()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, types);
        QFETCH(int, chapterCount);
        QFETCH(int, kind);
        QCOMPARE(int(OxmTaskItemAssist::guessType(url, streamsOf(types), chapters(chapterCount))), kind);
    }

    void recognises_cue_tracks_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("track");
        // The expected form is the path of a sheet, a bar and a track number counted from 1, which
        // is why 0 and -1 are refused further down.
        QTest::newRow("track 3") << "/m/album.cue|3" << true;
        QTest::newRow("upper case") << "/m/ALBUM.CUE|12" << true;
        // The last bar separates the number. Splitting at the first would leave "/m/a" as the
        // path, which is no cue sheet.
        QTest::newRow("bar in the name") << "/m/a|b.cue|2" << true;
        QTest::newRow("track 0") << "/m/album.cue|0" << false;
        QTest::newRow("negative") << "/m/album.cue|-1" << false;
        QTest::newRow("no number") << "/m/album.cue|x" << false;
        QTest::newRow("no track") << "/m/album.cue" << false;
        QTest::newRow("bar first") << "|3" << false;
        QTest::newRow("no sheet") << "/m/album.wav|3" << false;
        QTest::newRow("empty") << "" << false;
    }

    void recognises_cue_tracks()
    {
        QFETCH(QString, source);
        QFETCH(bool, track);
        QCOMPARE(OxmTaskItemAssist::isCUETrackSource(source), track);
    }
};

// Has to come after the class, as does the moc output below it, which is included because the
// class lives in a source file.
OXM_TEST_MAIN(TestItemFactory)
#include "tst_itemfactory.moc"

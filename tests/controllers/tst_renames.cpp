/*
 * Checks the edit controller's bulk rename by selecting tasks in an EditList, calling
 * renameSelected and reading the names back from the model's root. One overload hands out a list
 * of names in selection order; the other applies a regular expression to each selected task and
 * announces the outcome through itemRenamed. The tests also cover which tasks canRename accepts
 * and when the in-place name editor opens. Qt Test runs a test once for each row its _data partner
 * fills in, and every test builds its own EditList, so no state passes between them.
 */
#include "editlist.h"
#include "items/oxtaskcolumn.h"

#include <QRegularExpression>
#include <QSignalSpy>

class TestRenames : public QObject
{
    Q_OBJECT

private slots:
    // The expected names are listed in model order a, b, c, not in the order of selection.
    void namesGoToTheRowsInSelectionOrder_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("after");
        // Every case runs with both ways of showing the rows, so a mix-up of proxy and model
        // indexes would show in one of them.
        for (const Shown shown : {Shown::ThroughProxy, Shown::Directly}) {
            const char *how = shown == Shown::ThroughProxy ? "through the proxy" : "directly";
            // Selected in the order c, a, b.
            QTest::addRow("one name each, %s", how)
                << shown << QStringList{"X", "Y", "Z"} << QStringList{"Y", "Z", "X"};
            // Two names for three rows rename nothing at all; c and a do not get X and Y.
            QTest::addRow("too few names, %s", how) << shown << QStringList{"X", "Y"} << QStringList{"a", "b", "c"};
            QTest::addRow("a blank name keeps the old one, %s", how)
                << shown << QStringList{"X", " ", "Z"} << QStringList{"a", "Z", "X"};
        }
    }
    void namesGoToTheRowsInSelectionOrder()
    {
        QFETCH(Shown, shown);
        QFETCH(QStringList, names);
        QFETCH(QStringList, after);
        EditList list(shown);
        OxmTaskItem *a = list.add(QStringLiteral("a"));
        OxmTaskItem *b = list.add(QStringLiteral("b"));
        OxmTaskItem *c = list.add(QStringLiteral("c"));
        // The selection order differs from the row order on purpose. With X, Y, Z, c takes X, a
        // takes Y and b takes Z, which reads Y, Z, X down the model; names given out by row would
        // read X, Y, Z.
        list.select({c, a, b});
        list.edit->renameSelected(names);
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()), after);
    }

    // Zero names for zero selected rows is a matching count, so a check for too few names does not
    // catch this case.
    void anEmptyListWithNothingSelectedChangesNothing()
    {
        EditList list;
        list.add(QStringLiteral("a"));
        list.edit->renameSelected(QStringList());
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()), QStringList{"a"});
    }

    // The announced column is the name both tasks share after the renaming, or empty when their
    // names differ.
    void expressionsRenameEachSelectedTask_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("announced");
        // The match runs from the first dot to the end, so a.avi becomes a.
        QTest::newRow("extension dropped") << R"(\..*$)"
                                           << "" << QStringList{"a", "b"} << "";
        QTest::newRow("whole names replaced") << "^.*$"
                                              << "Holiday" << QStringList{"Holiday", "Holiday"} << "Holiday";
        // The group captures the single letter before .avi, so a.avi gives a-copy.
        QTest::newRow("back-reference") << R"(^(\w)\.avi$)"
                                        << R"(\1-copy)" << QStringList{"a-copy", "b-copy"} << "";
        QTest::newRow("no match keeps the name") << "zzz"
                                                 << "y" << QStringList{"a.avi", "b.avi"} << "";
        // The whole name matches and is replaced by nothing; the empty result is dropped and the
        // old name stays.
        QTest::newRow("a blank result keeps the name") << "^.*$"
                                                       << "" << QStringList{"a.avi", "b.avi"} << "";
        // Only the first character is replaced, so a.avi and b.avi both become x.avi and that
        // common name is announced.
        QTest::newRow("the same for both") << R"(^\w)"
                                           << "x" << QStringList{"x.avi", "x.avi"} << "x.avi";
    }
    void expressionsRenameEachSelectedTask()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QStringList, after);
        QFETCH(QString, announced);
        EditList list;
        OxmTaskItem *a = list.add(QStringLiteral("a.avi"));
        OxmTaskItem *b = list.add(QStringLiteral("b.avi"));
        list.select({a, b});
        // The spy has to be connected before the call. One signal is expected for the whole
        // selection, not one per task, even in the rows where no name changes.
        QSignalSpy renamed(list.edit, &EditController::itemRenamed);
        list.edit->renameSelected(QRegularExpression(pattern), replacement);
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()), after);
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.first().first().toString(), announced);
    }

    void aTaskWithoutANameIsRenamedFromItsFile()
    {
        EditList list;
        // Added through the tree with only a url, because this case needs a task that has no name
        // property.
        OxmTaskItem *task =
            list.tree.add(ItemDefines::Video, nullptr, {{QStringLiteral("url"), QStringLiteral("/media/holiday.mkv")}});
        // Guards the precondition: with a name already stored, the test would no longer reach the
        // fallback to the file.
        QVERIFY(!task->itemData()->props().contains(QStringLiteral("name")));
        list.select({task});
        list.edit->renameSelected(QRegularExpression(QStringLiteral("holiday")), QStringLiteral("summer"));
        // The expression works on the file name without folder and extension: holiday.mkv gives
        // summer, not summer.mkv.
        QCOMPARE(task->itemData()->name(), QStringLiteral("summer"));
    }

    // Without a selection the signal is not sent at all, unlike a selection in which nothing
    // matches, which still sends it once.
    void anExpressionWithNothingSelectedSaysNothing()
    {
        EditList list;
        list.add(QStringLiteral("a"));
        QSignalSpy renamed(list.edit, &EditController::itemRenamed);
        list.edit->renameSelected(QRegularExpression(QStringLiteral("a")), QStringLiteral("b"));
        QCOMPARE(renamed.count(), 0);
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()), QStringList{"a"});
    }

    // The strings are keys into the map of tasks that the test below builds; a new row may use
    // only names registered there.
    void canRenameOnlyTasksWithAnOutputOfTheirOwn_data()
    {
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<bool>("renamable");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("a video and a chapter") << QStringList{"video", "chapter"} << true;
        QTest::newRow("an idle title") << QStringList{"title"} << true;
        QTest::newRow("a title whose chapter converts") << QStringList{"working title"} << false;
        QTest::newRow("a title whose chapter waits") << QStringList{"waiting title"} << false;
        // One task that cannot be renamed refuses the whole list, although the video alone would
        // pass.
        QTest::newRow("a clip") << QStringList{"video", "clip"} << false;
        QTest::newRow("a segment") << QStringList{"segment"} << false;
        QTest::newRow("an output profile") << QStringList{"output"} << false;
        QTest::newRow("a disc") << QStringList{"disc"} << false;
    }
    void canRenameOnlyTasksWithAnOutputOfTheirOwn()
    {
        QFETCH(QStringList, tasks);
        QFETCH(bool, renamable);
        EditList list;
        QMap<QString, OxmTaskItem *> named;
        // Registers each task under its name so that the data rows can refer to it.
        const auto add = [&](const QString &name, OxmTaskItem *parent, ItemDefines::ITEM_TYPE kind) {
            named.insert(name, list.add(name, parent, kind));
            return named.value(name);
        };
        add(QStringLiteral("video"), nullptr, ItemDefines::Video);
        OxmTaskItem *disc = add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *title = add(QStringLiteral("title"), disc, ItemDefines::Title);
        add(QStringLiteral("chapter"), title, ItemDefines::Chapter);
        // The status is set on the chapter below each title, not on the title, so the refusal has
        // to come from looking at the children. The chapters are added without registering them,
        // as both are called part.
        for (const auto &[name, status] :
             {std::pair{"working title", Oxm::Working}, std::pair{"waiting title", Oxm::Waiting}}) {
            OxmTaskItem *busy = add(QString::fromLatin1(name), disc, ItemDefines::Title);
            list.add(QStringLiteral("part"), busy, ItemDefines::Chapter)
                ->setStatus(QVariant(int(status)), Oxm::StatusStatusRole);
        }
        OxmTaskItem *clip = add(QStringLiteral("clip"), nullptr, ItemDefines::Clip);
        add(QStringLiteral("segment"), clip, ItemDefines::Segment);
        // The output profile sits below the video, so the video row also shows that having such a
        // child does not stop a rename.
        add(QStringLiteral("output"), named.value(QStringLiteral("video")), ItemDefines::OutputProfile);

        QList<OxmTaskItem *> items;
        // A name missing from the map would add a null pointer here.
        for (const QString &name : tasks)
            items.append(named.value(name));
        QCOMPARE(list.edit->canRename(items), renamable);
    }

    void editCurrentNameOpensTheNameEditorOfTheCurrentRow()
    {
        EditList list;
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // An item view creates its in-place editor as a child of the viewport, so counting the
        // widgets there shows whether one is open. The search is recursive: an editor with widgets
        // inside it would add more than one.
        const auto editors = [&] { return list.view.viewport()->findChildren<QWidget *>().size(); };
        const qsizetype before = editors();
        OxmTaskItem *task = list.add(QStringLiteral("a"));
        // The list has a row but no selection yet, so no editor may open.
        list.edit->editCurrentName();
        QCOMPARE(editors(), before);

        list.select({task});
        list.edit->editCurrentName();
        QCOMPARE(editors(), before + 1);
    }
};

OXM_TEST_MAIN(TestRenames)
#include "tst_renames.moc"

#pragma once

#include "framework/oxwidget.h"

#include <QLabel>
#include <QPointer>
#include <QString>

class OxmTaskItem;
class QToolButton;

// A label that draws its whole text elided to its width, and shows the text, literally, as its tool tip.
class OxElidLabel : public QLabel
{
    Q_OBJECT

public:
    // Without a parent: the layout that takes it reparents it.
    OxElidLabel();

    void setTextEx(const QString &text);
    // Takes effect at the next paint.
    void setElideMode(Qt::TextElideMode mode) { m_elideMode = mode; }

protected:
    // Lays the text out in the whole label, whatever part of it is repainted.
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_fullText;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};

// The panel of a disc task (a DVD or an audio CD): "Disc Info", the disc's cover, its name and "Show Details...",
// whose clicks it reports for the host to show the disc's details. The task is borrowed through a guard: a task
// deleted while shown counts as a task without a property store.
//
// Defined in view/oxmdvdcoverframe.cpp.
class OxmCoverFrame : public OxWidget
{
    Q_OBJECT

public:
    explicit OxmCoverFrame(QWidget *parent);

    void setTaskItem(OxmTaskItem *item);
    // Whether the task has a cover of its own; clears the name and the picture on the way.
    bool getCover(OxmTaskItem *item);

    // The picture shown for a disc without a cover of its own: the skin's default DVD cover until a host sets
    // another.
    static void setDefaultCover(const QString &path);
    static QString defaultCover();

    void retranslate() override;

signals:
    void showDetailes();

public slots:
    void on_showdetails();

private:
    void createUi();

    QPointer<OxmTaskItem> m_item;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_picLabel = nullptr;
    OxElidLabel *m_titleLabel = nullptr;
    QToolButton *m_detailsButton = nullptr;

    static QString _defaultCover;
};

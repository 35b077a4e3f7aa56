#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QMouseEvent;
class QPaintEvent;
class QTreeView;

// The getting-started picture drawn on an empty task list, with clickable areas (its buttons) in it. Not a widget:
// the host makes one for its view, loads the picture with changeGettingStart(), forwards the viewport's paint, mouse
// move and press events while it wants the picture shown, and acts on mouseHitImage. Once the view is gone it
// draws nothing and ignores the mouse.
class OxmGettingStartBackGround : public QObject
{
    Q_OBJECT

public:
    explicit OxmGettingStartBackGround(QTreeView *view);
    ~OxmGettingStartBackGround() override;

    // The skin's picture, used when the product configuration names none.
    void setBaseImageFile(const QString &file) { m_baseImageFile = file; }
    QString baseImageFile() const { return m_baseImageFile; }

    // Where the picture's top-left corner lies on the view.
    QPoint gettingStartLefttop() const;
    // A view position in picture coordinates.
    QPoint mapToImage(const QPoint &pos) const;
    // The number of the first button containing pos (picture coordinates), or -1.
    int HitTest(const QPoint &pos) const;
    QList<QRect> buttonRects() const { return m_buttonRects; }

    // The viewport's events, handed on by the host.
    void paintEvent(QPaintEvent *event);
    void mouseMoveEvent(QMouseEvent *event);
    void mousePressEvent(QMouseEvent *event);

public slots:
    // Chooses and loads the picture and its buttons from the product configuration or the skin.
    void changeGettingStart();

signals:
    // The button under the mouse, -1 for none.
    void mouseMoveImage(int index);
    // The button clicked.
    void mouseHitImage(int index);

private slots:
    void slotMouseMoveImage(int index);
    void slotMouseHitImage(int index);

private:
    // False before a picture loads, after a file that does not decode and once the view is gone: nothing is drawn
    // then, and the mouse is ignored.
    bool showsPicture() const;

    QString m_baseImageFile;
    QImage m_image;
    QString m_currentImageFile;
    QList<QRect> m_buttonRects;
    QString m_skinKey;
    QPointer<QTreeView> m_treeView;
};

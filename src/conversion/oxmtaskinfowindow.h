#pragma once

#include "framework/oxwidget.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class OxSkin;
class OxmTaskItem;
class OxmTaskItemModel;
class QAbstractItemModel;
class QDialogButtonBox;
class QLabel;
class QModelIndex;
class QTextEdit;

// The tool window that shows the information page of the task that is current in the task list, with a disc's
// cover floating over the page's top right corner. The page is drawn with one style text while the window is active
// and another while it is not; both are set from outside as properties. A hidden window only remembers the task
// and builds the page when it is shown.
class OxmTaskInfoWindow : public OxWidget
{
    Q_OBJECT
    Q_PROPERTY(QString activedCss READ activedCss WRITE setActivedCss)
    Q_PROPERTY(QString deactivedCss READ deactivedCss WRITE setDeactivedCss)

public:
    // The layout of the page, handed to the task's page unchanged: both columns with the task's own output values,
    // with the host's output values, or the source alone.
    enum TYPE : int { OwnOutput = 0, HostOutput = 1, SourceOnly = 2 };

    explicit OxmTaskInfoWindow(QWidget *parent = nullptr, TYPE type = OwnOutput);
    ~OxmTaskInfoWindow() override;

    QString activedCss() const { return m_activedCss; }
    void setActivedCss(const QString &css) { m_activedCss = css; }
    QString deactivedCss() const { return m_deactivedCss; }
    void setDeactivedCss(const QString &css) { m_deactivedCss = css; }

    void setModel(QAbstractItemModel *model);
    // The window shows the whole page, whatever the column.
    void setModelColumn(int) {}
    // The task shown; it may have left the model until the next refresh finds out.
    OxmTaskItem *currentItem() const;

    // Rebuilds the page and the picture of the current task.
    void refresh();
    void showInfo(bool active);
    // Shows a picture file; a missing one leaves the picture as it is.
    void showImage(const QString &path);

public slots:
    // An index of the task model or of its sorting proxy; the invalid index names the invisible root.
    void setCurrentItem(const QModelIndex &idx);
    void retranslate() override;

signals:
    void windowClosed();

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onSkinChanged(OxSkin *skin);

private:
    OxmTaskItemModel *taskModel() const;
    QString pictureOf(OxmTaskItem *item, QString picture) const;
    void clearPage();
    void placePicture();
    // The page's lines end left of the picture while it is shown.
    void keepLinesClearOfPicture();

    TYPE m_type;
    QPointer<QAbstractItemModel> m_model;
    QPointer<OxmTaskItem> m_currentItem;
    QTextEdit *m_textView;
    QString m_activedCss;
    QString m_deactivedCss;
    QString m_infoText;
    QDialogButtonBox *m_buttons;
    QLabel *m_pictureView;
    QPixmap m_picture;
};

#pragma once

#include <QColor>
#include <QDialog>
#include <QMap>
#include <QVariant>

class OxEffectItemData;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;

// The style of a task's chosen subtitle: its font, size, weight, colours and transparency. The values start at the
// entry's own, or the defaults of every subtitle where it has none.
class SubtitleForm : public QDialog
{
    Q_OBJECT

public:
    SubtitleForm(const OxEffectItemData &entry, QWidget *parent = nullptr);

    // The entry's keys of what the person changed, or all the values shown.
    QMap<QString, QVariant> values(bool all = false) const;

    QFontComboBox *fontBox() const { return m_font; }
    QSpinBox *sizeBox() const { return m_size; }

private:
    QPushButton *colourButton(QColor &colour);

    QFontComboBox *m_font;
    QSpinBox *m_size;
    QComboBox *m_style;
    QSpinBox *m_transparency;
    QColor m_fontColour;
    QColor m_frameColour;
    QMap<QString, QVariant> m_first; // as the form opened
};

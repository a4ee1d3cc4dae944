#pragma once

#include <QDate>
#include <QDateEdit>
#include <QLatin1String>

// A period field of the report window: Tab leaves it instead of stepping through day, month
// and year, and Delete or Backspace over the whole date empties it. The lowest date shows as
// an empty field, which the period check refuses.
class CampoData : public QDateEdit
{
public:
    // The mask of the period texts, also the one the lookup statements convert them with.
    static constexpr QLatin1String kMascara{"dd/MM/yyyy"};
    // What an emptied field holds: the day count 0 of the firm's date-time values.
    static constexpr QDate kSemData = QDate::fromJulianDay(2415019); // 30/12/1899

    explicit CampoData(QWidget* parent);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
};

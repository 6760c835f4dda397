#pragma once
// A "dd/MM/yyyy" date box that takes a typed date whole: digits fill the date from the section
// under the caret (from the day after Ctrl+A or when the whole text is selected), eight
// digits typed anywhere are the whole date, and a date that does not exist is refused with a
// message instead of being cut to the month. Taken once per box; datePicker, optionalDate
// and the registers' date fields have it.
class QDateEdit;

namespace ui {

void takeTypedDates(QDateEdit* edit);

}  // namespace ui

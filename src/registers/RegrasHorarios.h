#pragma once
// Rules of the work-schedule register that need no window: the check of one time box and
// the schedule's block in the listing.
#include <QString>
#include <QStringList>
#include <array>

// The four time boxes of a weekday row, in the order their texts stand in the column.
enum class CaixaHorario { Entrada1, Saida1, Entrada2, Saida2 };

// The messages of one time box's check, the hour's before the minute's; none when the box
// holds no time or a time from 00:00 to 23:59.
QStringList VerificaHorario(const QString& texto, CaixaHorario caixa);

// The eight records of one schedule in the listing: code and name, the seven weekdays'
// times as stored, the report description cut in five 37-character pieces from the
// Wednesday line on (none when it has fewer than two characters; a line break prints as a
// blank), and the closing dash line.
QStringList BlocoHorario(int codigo, const QString& descricao, const std::array<QString, 7>& dias,
                         const QString& descricaoHorario);

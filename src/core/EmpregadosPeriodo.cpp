/*
 * Builds the SQL conditions and the day test that bound an employment; the SQL compares whole
 * months as yyyyMM text, the day test exact dates.
 */
#include "EmpregadosPeriodo.h"
#include "platform/text/Datas.h"

QString CondicaoMesesPeriodo(const db::DialectWords& w, const QDate& inicio, const QDate& fim,
                             QVariantList& valores) {
    // Bound in the order of the two placeholders below: 2024-03-15 to 2024-04-14 gives "202403",
    // then "202404". The dialect's semRescisao must open the parenthesis that the text closes
    // after the first.
    valores << inicio.toString(QStringLiteral("yyyyMM")) << fim.toString(QStringLiteral("yyyyMM"));
    // Dismissed in the first month or later: the last days worked still count.
    return QStringLiteral(" And ") + w.semRescisao + QStringLiteral(" Or ") + w.substring +
           QStringLiteral("(RescisaoDataSaida, 1, 6) >= ?) And ") + w.substring +
           QStringLiteral("(COALESCE(DataAdmissao, ''), 1, 6) <= ?");
}

QString CondicaoNaoDispensado() { return QStringLiteral("COALESCE(DispensaPonto, ' ') <> 'S'"); }

bool DentroDoContrato(const QDate& dia, const QDate& admissao, const QDate& rescisao) {
    if (admissao.isValid() && dia < admissao)
        return false;
    return !rescisao.isValid() || dia <= rescisao;
}

bool DentroDoContrato(const QDate& dia, const QString& admissao, const QString& rescisao) {
    return DentroDoContrato(dia, text::dateFromYmd(admissao), text::dateFromYmd(rescisao));
}

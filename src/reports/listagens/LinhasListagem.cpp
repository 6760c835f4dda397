#include "LinhasListagem.h"
#include "core/Apontamento.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include <numeric>

namespace listagens {

namespace {

QString B(int n) { return QString(n, QLatin1Char(' ')); }

// A text cut or padded to `n` characters.
QString Larg(QStringView s, int n) { return s.left(n).toString().leftJustified(n, QLatin1Char(' ')); }

QString H(std::int64_t minutos, const QString& mascara) { return FormataNumero(Horas::deMinutos(minutos), mascara); }
QString D(std::int64_t centesimos, const QString& mascara) { return FormataNumeroCentavos(centesimos, mascara); }
QString N(std::int64_t v, const QString& mascara) { return FormataNumero(QVariant(qlonglong(v)), mascara); }

const QString kMascaraDia = QStringLiteral("##.##");
const QString kMascaraBloco = QStringLiteral("###,###.##");

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString CabecaColunas(LayoutDia l) {
    switch (l) {
    case LayoutDia::Compensacao:
        return QStringLiteral("Data       Codigo Chapa Nome                       Apontamentos             "
                              "Horas Compensadas (+)     (-)   Just Observacoes");
    case LayoutDia::Abonados:
        return QStringLiteral("Data       Codigo Chapa Nome                       Apontamentos *ABONADOS*  "
                              "H.Ext A.Not  Falta Atras  DSR   Just Observacoes");
    default:
        return QStringLiteral("Data       Codigo Chapa Nome                       Apontamentos             "
                              "H.Ext A.Not  Falta Atras  DSR   Just Observacoes");
    }
}

// Date, code, badge, name: columns 1-51 of the day and only-totals lines.
QString Inicio(const QString& data, const EmpregadoListagem& e) {
    return Larg(data, 10) + B(1) + N(e.codigo, QStringLiteral("######")) + B(1) + N(e.chapa, QStringLiteral("#####")) +
           B(1) + Larg(e.nome, 26) + B(1);
}

} // namespace

PecasDia PecasDoDia(const Apontamento& d) {
    PecasDia p;
    for (int k = 0; k < 6; ++k) {
        QStringList quatro;
        for (int j = 0; j < 4; ++j)
            quatro << Larg(d.Apont[size_t(4 * k + j)], 5);
        p.marcacoes[size_t(k)] = quatro.join(QLatin1Char(' '));
    }
    const QString obs = Larg(d.Observacoes, 30);
    p.observacoes = {obs.left(15), obs.mid(15, 15)};
    p.linhas = 1;
    if (!p.observacoes[1].trimmed().isEmpty() || !p.marcacoes[1].trimmed().isEmpty())
        ++p.linhas;
    for (int k = 2; k < 6; ++k)
        if (!p.marcacoes[size_t(k)].trimmed().isEmpty())
            ++p.linhas;
    return p;
}

LayoutDia LayoutDoDia(char modo, bool soTotais, bool horasCompensadas, bool comJustificativa) {
    if (modo != '2')
        return LayoutDia::Normal;
    if (soTotais)
        return LayoutDia::Nenhum;
    if (horasCompensadas)
        return LayoutDia::Compensacao;
    return comJustificativa ? LayoutDia::Abonados : LayoutDia::Normal;
}

QStringList LinhasCabecalhoListagem(const CabecalhoListagem& c, int pagina) {
    const bool diaria = c.modo == '2';
    const QString linha1 = diaria ? c.razaoSocial + B(7) + Larg(c.descricaoEstrutura, 41) + B(24) + Data(c.hoje)
                                  : c.razaoSocial + B(72) + Data(c.hoje);
    const QString titulo = diaria ? QStringLiteral("                  LISTAGEM DIARIA DE APONTAMENTOS: ")
                                  : QStringLiteral("                  LISTAGEM DE INCONSISTENCIAS: ");
    const QString linha2 = QStringLiteral("CNPJ/CEI: ") + c.numInscricao + titulo + Data(c.inicio) + QStringLiteral(" A ") +
                           Data(c.fim) + B(diaria ? 20 : 24) + QStringLiteral("FL.") + N(pagina, QStringLiteral("#,###"));
    return {linha1, linha2, kTracos131, CabecaColunas(diaria ? c.layout : LayoutDia::Normal), kTracos131};
}

QStringList BlocoDia(const Apontamento& d, const EmpregadoListagem& e, const PecasDia& p, LayoutDia layout) {
    if (layout == LayoutDia::Nenhum)
        return {};
    const ResultadosDia& r = d.atual;
    QString linha = Inicio(Data(d.DataApontamento), e) + p.marcacoes[0];
    if (layout == LayoutDia::Compensacao) {
        const QString m = QStringLiteral("###.##");
        linha += B(18) + H(r.HorasExtrasCompensado, m) + B(2) + H(r.AtrasosCompensado, m);
    } else {
        const bool ab = layout == LayoutDia::Abonados;
        linha += B(2) + H(ab ? r.HorasExtrasAbonadas : r.HorasExtras, kMascaraDia) + B(1) +
                 H(ab ? r.AdicNoturnoAbonados : r.AdicNoturno, kMascaraDia) + B(2) +
                 D(ab ? r.FaltasAbonadas : r.Faltas, kMascaraDia) + B(1) +
                 H(ab ? r.AtrasosAbonados : r.Atrasos, kMascaraDia) + B(1) + D(ab ? r.DSRAbonado : r.DSR, kMascaraDia);
    }
    linha += B(2) + N(d.Justificativa, QStringLiteral("####")) + QLatin1Char('-') + p.observacoes[0];
    QStringList l{linha};
    if (!p.marcacoes[1].trimmed().isEmpty() || !p.observacoes[1].trimmed().isEmpty())
        l << B(51) + p.marcacoes[1] + B(34) + p.observacoes[1];
    for (int k = 2; k < 6; ++k)
        if (!p.marcacoes[size_t(k)].trimmed().isEmpty())
            l << B(51) + p.marcacoes[size_t(k)];
    return l;
}

QString LinhaSoTotais(const EmpregadoListagem& e, const TotaisEmpregado& t, bool compensacao) {
    QString l = Inicio(QString(), e) + B(23);
    if (compensacao) {
        const QString m = QStringLiteral("###.##");
        return l + B(18) + H(t.compensadasMais, m) + B(2) + H(t.compensadasMenos, m);
    }
    return l + B(2) + H(t.horasExtras, kMascaraDia) + B(1) + H(t.adicNoturno, kMascaraDia) + B(2) +
           D(t.faltasDias, kMascaraDia) + B(1) + H(t.atrasos, kMascaraDia) + B(1) + D(t.dsrDias, kMascaraDia);
}

QStringList BlocoTotalEmpregado(const EmpregadoListagem& e, const TotaisEmpregado& t) {
    const QString m = QStringLiteral("##,###.##");
    return {kTracos131,
            QStringLiteral("  TOTAL EMPREGADO ") + Larg(e.funcao, 20) + QStringLiteral(" > H.Extras:") +
                H(t.horasExtras, m) + QStringLiteral(" Adic.Noturno:") + H(t.adicNoturno, m) +
                QStringLiteral(" Faltas:") + D(t.faltasDias, m) + QStringLiteral(" Atrasos:") + H(t.atrasos, m) +
                QStringLiteral(" DSR:") + D(t.dsrDias, m),
            kTracos131};
}

QStringList BlocoTotais(const TotaisBloco& t, const QString& rotulo, bool horasCompensadas) {
    const QString inicio = QStringLiteral("TOTAL ") + Larg(rotulo, 9);
    if (horasCompensadas)
        return {kTracos131,
                inicio + QStringLiteral("  > Horas Compensadas (+): ") + H(t.compensadasMais, kMascaraBloco) +
                    QStringLiteral("   (-): ") + H(t.compensadasMenos, kMascaraBloco),
                kTracos131};
    const std::int64_t afastados = std::accumulate(t.motivo.begin(), t.motivo.end(), std::int64_t(0));
    static const char* const kRotulos[] = {" Mot.02:", "  03:", "  04:", "  05:", "  06:", "  07:"};
    QString motivos;
    for (size_t k = 0; k < 6; ++k)
        motivos += QLatin1String(kRotulos[k]) + N(t.motivo[k], QStringLiteral("#,###"));
    const QString m6 = QStringLiteral("##,###");
    // heads, not days: an absent employee is among the absent already
    const std::int64_t geral = t.presentes + t.ausentes + t.folgas + t.ferias + afastados;
    return {kTracos131,
            inicio + QStringLiteral("  > H.Extras: ") + H(t.horasExtras, kMascaraBloco) +
                QStringLiteral("   Adic.Noturno: ") + H(t.adicNoturno, kMascaraBloco) + QStringLiteral("   Faltas: ") +
                D(t.faltasDias, kMascaraBloco) + QStringLiteral("   Atrasos: ") + H(t.atrasos, kMascaraBloco) +
                QStringLiteral("   DSR: ") + D(t.dsrDias, kMascaraBloco),
            B(19) + QString(112, QLatin1Char('-')),
            QStringLiteral("Presentes: ") + N(t.presentes, m6) + QStringLiteral("  Folgas: ") + N(t.folgas, m6) +
                QStringLiteral("  Ferias: ") + N(t.ferias, m6) + QStringLiteral("  Afastados: ") + N(afastados, m6) +
                motivos,
            QStringLiteral("Ausentes : ") + N(t.ausentes, m6) + QStringLiteral("  Total Geral de Empregados: ") +
                N(geral, QStringLiteral("###,###")),
            kTracos131};
}

QStringList LinhasQuestionarioFaltas(const QuestionarioFaltas& q) {
    const QString t77(77, QLatin1Char('-'));
    const QString adm = Larg(q.dataAdmissao, 8);
    const QString sep = q.matricial ? QStringLiteral("/") : QStringLiteral(" / ");
    const QString falta = q.falta.toString(QStringLiteral("dd")) + sep + q.falta.toString(QStringLiteral("MM")) + sep +
                          q.falta.toString(QStringLiteral("yyyy"));
    return {t77,
            QStringLiteral("QUESTIONARIO DE FALTAS - ") + q.razaoSocial,
            t77,
            QString(),
            QStringLiteral("DATA DO ATENDIMENTO: ___/___/______"),
            QString(),
            QStringLiteral("CODIGO: ") + N(q.codigo, QStringLiteral("######")) + QStringLiteral("                   NOME: ") +
                q.nome.left(30),
            QStringLiteral("DATA DE ADMISSAO: ") + adm.mid(6, 2) + QLatin1Char('/') + adm.mid(4, 2) + QLatin1Char('/') +
                adm.left(4) + QStringLiteral("     FUNCAO: ") + q.funcao,
            QStringLiteral("SETOR: ") + Larg(q.descricaoEstrutura, 25) + QStringLiteral(" FALTA: ") + falta,
            QString(),
            QStringLiteral("MOTIVO DA FALTA:"),
            QStringLiteral("----------------"),
            QStringLiteral("[  ] MEDICO (ESPECIALIDADE) ") + QString(49, QLatin1Char('_')),
            QStringLiteral("[  ] DENTISTA"),
            QStringLiteral("[  ] FILHO DOENTE"),
            QStringLiteral("[  ] FALECIMENTO FAMILIAR"),
            QStringLiteral("[  ] PERDEU HORA - HORA DA CHEGADA: _______ HORA DE INICIO: _______"),
            QStringLiteral("[  ] PARTICULAR (OUTROS MOTIVOS)"),
            QString(),
            B(5) + QString(72, QLatin1Char('_')),
            QString(),
            B(5) + QString(72, QLatin1Char('_')),
            QString(),
            QString(77, QLatin1Char('_')),
            QStringLiteral("VISTO DO FUNCIONARIO"),
            QString(),
            B(16) + QStringLiteral("[  ] JUSTIFICADA") + B(11) + QStringLiteral("[  ] INJUSTIFICADA"),
            QString(),
            t77,
            QString()};
}

} // namespace listagens

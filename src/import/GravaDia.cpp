/*
 * Copies a worked-out day into the row to be stored and lists, for each kind of write, the columns
 * it sets. The lists are assembled from fixed names and numbered series, and the wider kinds are
 * built from the narrower lists. GravaDia and ColunasDoDia have to agree: a column added to the
 * list needs its value copied into the row as well.
 */
#include "GravaDia.h"

namespace importacao {

namespace {

// The width is a minimum, padded with zeros: ("Apont", 24, 2) gives Apont01 to Apont24,
// ("Horario", 4, 1) gives Horario1 to Horario4.
QStringList serie(const char* prefixo, int quantidade, int largura) {
    QStringList l;
    for (int i = 1; i <= quantidade; ++i)
        l << QString::fromLatin1(prefixo) + QStringLiteral("%1").arg(i, largura, 10, QLatin1Char('0'));
    return l;
}

} // namespace

QString NomeDiaSemana(const QString& mDiaSemana) {
    // Shared texts: every day row takes one.
    static const QString kNomes[] = {QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"),
                                     QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"),
                                     QStringLiteral("Sab")};
    // Empty or non-numeric text converts to 0, so the range test below turns it into a null string
    // instead of indexing outside kNomes.
    const int n = mDiaSemana.toInt();
    return n >= 1 && n <= 7 ? kNomes[n - 1] : QString();
}

void GravaDia(const DadosDia& dia, const QString& modo, DiaImportado& linha) {
    PoeTextos(linha.ApontOrig, dia.mMarcacoes);
    // The other fields keep what they held, which fits a SoOriginais write, whose columns are
    // ApontOrig alone.
    if (modo == QLatin1String("5"))
        return;
    linha.DiaSemana = NomeDiaSemana(dia.mDiaSemana);
    linha.Feriado = dia.mFeriado;
    linha.Folga = dia.mFolga;
    linha.Ferias = dia.mFerias;
    linha.Horario = dia.mHorarioDia;
    PoeTextos(linha.Apont, dia.mMarcacoesTratadas);
    PoeTextos(linha.ApontRel, dia.mRelogioMarcacao);
    linha.ApontJus = dia.mJustificativaMarcacao;
    linha.Observacoes = dia.mObservacoes;
}

QStringList ColunasDoDia() {
    QStringList l{QStringLiteral("DiaSemana"), QStringLiteral("Feriado"), QStringLiteral("Folga"),
                  QStringLiteral("Ferias")};
    // With the four names above this makes 4 + 4 + 4 x 24 + 1 = 105 columns.
    l << serie("Horario", 4, 1) << serie("Apont", 24, 2) << serie("ApontOrig", 24, 2)
      << serie("ApontRel", 24, 2) << serie("ApontJus", 24, 2) << QStringLiteral("Observacoes");
    return l;
}

QStringList ColunasZeradas() {
    QStringList l;
    for (const char* c :
         {"HorasTrabalhadas", "HorasTrabalhadasDiurna", "HorasTrabalhadasNoturna", "HorasAusentes",
          "HorasTotais", "HorasExtras", "HorasExtrasEnt", "HorasExtrasInt", "HorasExtrasSai",
          "HorasExtrasDiaSeg", "HorasExtrasBH", "HorasExtrasExc", "HorasExtrasNoturna",
          "AdicNoturno", "AdicNoturnoExc", "Faltas", "FaltasEmHoras", "FaltasBH", "FaltasAbonadas",
          "FaltasEmHorasAbonadas", "DSR", "DSREmHoras", "DSRBH", "DSRAbonado", "DSREmHorasAbonado",
          "Atrasos", "AtrasosEnt", "AtrasosInt", "AtrasosSai", "AtrasosBH", "AtrasosAbonados",
          "Justificativa"})
        l << QString::fromLatin1(c);
    // The bands come in pairs, HorasExtrasQtd1, HorasExtrasEve1, HorasExtrasQtd2 and so on: eight
    // names after the 32 above.
    for (int i = 1; i <= 4; ++i)
        l << QStringLiteral("HorasExtrasQtd%1").arg(i) << QStringLiteral("HorasExtrasEve%1").arg(i);
    return l;
}

QStringList ColunasVazias() { return {QStringLiteral("FuncaoRelogio")}; }

QStringList ColunasGravadas(GravacaoDia g) {
    switch (g) {
    case GravacaoDia::Nenhuma:
        return {};
    case GravacaoDia::Nova:
        // The key leads, then the recursion adds the 146 names of Completa: 105 from the day, 40
        // zeroed and 1 empty.
        return QStringList{QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                           QStringLiteral("DataApontamento")}
               + ColunasGravadas(GravacaoDia::Completa);
    case GravacaoDia::Completa:
        return ColunasDoDia() + ColunasZeradas() + ColunasVazias();
    case GravacaoDia::SoHorario:
        return serie("Horario", 4, 1);
    case GravacaoDia::SoOriginais:
        return serie("ApontOrig", 24, 2);
    }
    return {};
}

} // namespace importacao

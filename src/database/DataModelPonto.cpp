// Time-keeping tables: the daily time record, the hours bank, the excuse entries, the
// access pairs, the monthly movement and the time-keeping registers.
#include "DataModelInterno.h"

namespace modelo::interno {

namespace {

using R = Referencia;

// The six result groups of a day, current figures, in the order the day row holds them.
const char* const kResultados[] = {
    "HorasTrabalhadas", "HorasTrabalhadasDiurna", "HorasTrabalhadasNoturna", "HorasAusentes",
    "HorasTotais",
    "HorasExtras", "HorasExtrasEnt", "HorasExtrasInt", "HorasExtrasSai", "HorasExtrasCompensado",
    "HorasExtrasDiaSeg", "HorasExtrasBH", "HorasExtrasExc", "HorasExtrasNoturna",
    "HorasExtrasAbonadas",
    "AdicNoturno", "AdicNoturnoExc", "AdicNoturnoAbonados",
    "Faltas", "FaltasEmHoras", "FaltasBH", "FaltasAbonadas", "FaltasEmHorasAbonadas",
    "DSR", "DSREmHoras", "DSRBH", "DSRAbonado", "DSREmHorasAbonado",
    "Atrasos", "AtrasosEnt", "AtrasosInt", "AtrasosSai", "AtrasosCompensado", "AtrasosBH",
    "AtrasosAbonados",
};

// The original figures, in the order the upgrade adds them: first group (14), second
// group (17 numbers, then the observation).
const char* const kOriginais1[] = {
    "HorasTrabalhadas_O", "HorasAusentes_O", "HorasTotais_O", "HorasExtras_O",
    "HorasExtrasEnt_O", "HorasExtrasInt_O", "HorasExtrasSai_O", "HorasExtrasCompensado_O",
    "HorasExtrasDiaSeg_O", "HorasExtrasExc_O", "HorasExtrasAbonadas_O", "AdicNoturno_O",
    "AdicNoturnoExc_O", "AdicNoturnoAbonados_O",
};
// With the first group this gives 31 originals for the 35 figures of kResultados; the four ending
// in BH have none. Step 8 in EstruturaBD.cpp spells the same names in the same order, so a change
// has to be made in both.
const char* const kOriginais2[] = {
    "Faltas_O", "FaltasEmHoras_O", "FaltasAbonadas_O", "FaltasEmHorasAbonadas_O", "DSR_O",
    "DSREmHoras_O", "DSRAbonado_O", "DSREmHorasAbonado_O", "Atrasos_O", "AtrasosEnt_O",
    "AtrasosInt_O", "AtrasosSai_O", "AtrasosCompensado_O", "AtrasosAbonados_O",
    "HorasTrabalhadasDiurna_O", "HorasTrabalhadasNoturna_O", "HorasExtrasNoturna_O",
};

// Suffixes of the Horario, Jornada and Intervalo columns in horarios(). Step 9 of the upgrade
// carries its own copy of the list for the columns it adds, so the two must stay alike.
const char* const kDiasSemana[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};

// One row per company, employee and day. Columns before the first aPartirDoPasso carry step 0 and
// go into a new database's CREATE TABLE; the later ones are left out there and come with the
// upgrade's ALTERs.
Tabela apontamentos() {
    Montador m("dnvApontamentos");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").fixo("DataApontamento", 8);
    m.fixo("DiaSemana", 3).fixo("Feriado", 1).fixo("Folga", 1).fixo("Ferias", 1);
    m.serie("Horario", 4, Tipo::Char, 5, false);
    m.fixo("FuncaoRelogio", 1).inteiro("Justificativa").texto("Observacoes", 30);
    // Two digits here, one in Horario1 to Horario4. The next three series number theirs alike, so
    // punch slot 5 is Apont05, ApontOrig05, ApontRel05 and ApontJus05.
    m.serie("Apont", 24, Tipo::Char, 5, true);
    m.serie("ApontOrig", 24, Tipo::Char, 5, true);
    m.serie("ApontRel", 24, Tipo::VarChar, 5, true);
    // These are smallint while Justificativa above is int: an excuse code put in a punch slot
    // cannot exceed 32767.
    m.serie("ApontJus", 24, Tipo::SmallInt, 0, true);
    for (const char* c : kResultados) m.numerico(c);
    m.serie("HorasExtrasQtd", 4, Tipo::Numeric, 0, false);
    m.serie("HorasExtrasEve", 4, Tipo::Int, 0, false);
    // Left at step 0, these columns would already exist in a new database when the upgrade runs
    // there from step 1, and step 8's ALTER would be refused for adding them twice.
    m.aPartirDoPasso(8);
    for (const char* c : kOriginais1) m.numerico(c);
    for (const char* c : kOriginais2) m.numerico(c);
    m.fixo("Observacoes_O", 30);
    // The part of AtrasosCompensado that is the paid rest compensated: the week's charge.
    m.aPartirDoPasso(17).numerico("DSRCompensado");
    // pronta() makes these three NOT NULL, and the plain index IX_dnvApontamentos takes them in
    // this order. ComandosBancoNovo declares no primary key from them.
    m.chave({"CodigoEmpresa", "CodigoEmpregado", "DataApontamento"});
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    m.refere("Justificativa", R::Justificativa);
    // The last argument must match that of the serie call: with false this would name ApontRel1, a
    // column the table does not have.
    m.refereSerie("ApontRel", 24, R::Relogio, true);
    m.refereSerie("ApontJus", 24, R::Justificativa, true);
    return m.pronta();
}

Tabela bancoHoras() {
    Montador m("dnvBancoHoras");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").fixo("Data", 8).fixo("Sequencia", 6);
    m.texto("Historico", 30).numerico("HorasDebito").numerico("HorasCredito").fixo("Tipo", 1);
    // The same four columns as ChaveUnicaBancoHoras, so a change here needs one there. Its index
    // UX_dnvBancoHoras, made by step 14, refuses a repeated Sequencia once it is unique.
    m.chave({"CodigoEmpresa", "CodigoEmpregado", "Data", "Sequencia"});
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    return m.pronta();
}

// No key: an entry is found by what the excuse windows compare.
Tabela lancamentosJustificativas() {
    Montador m("dnvLancamentosJustificativas");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").fixo("DataApontamento", 8);
    m.fixo("DataFinal", 8).texto("Ocorrencia", 10).fixo("Tipo", 1).numerico("HorasAbonadas");
    m.texto("Obs", kObsJustificativa).inteiro("CodigoJustificativa").fixo("Estado", 1);
    m.texto("EstruturaOrganizacional", kEstrutura);
    // Step 5 gives the rows already stored 00:00 and 23:59, a range over the whole day.
    m.aPartirDoPasso(5).fixo("EntradaInicio", 5).fixo("EntradaFim", 5);
    m.aPartirDoPasso(15).fixo("Destino", 1);  // "A" excused, "C" compensated, "B" hours bank
    m.aPartirDoPasso(16).inteiro("Ordem");  // the order the entries were made; NULL before
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    m.refere("CodigoJustificativa", R::Justificativa);
    m.refere("EstruturaOrganizacional", R::Estrutura);
    return m.pronta();
}

Tabela controleAcessos() {
    Montador m("dnvControleAcessos");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").fixo("DataAcesso", 8);
    m.fixo("Sequencia", 6).fixo("Entrada", 5).fixo("Saida", 5).numerico("Tempo");
    m.texto("FuncaoRelogio", 5);
    m.chave({"CodigoEmpresa", "CodigoEmpregado", "DataAcesso", "Sequencia"});
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    m.refere("FuncaoRelogio", R::Relogio);
    return m.pronta();
}

// Neither the key nor the other columns hold a period: there is one set of figures per company,
// employee and event, so two months of one event cannot stand side by side.
Tabela movimentoMensal() {
    Montador m("dnvMovimentoMensal");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").inteiro("CodigoEvento");
    m.numerico("Referencia").numerico("Valor").fixo("Alterado", 1);
    m.chave({"CodigoEmpresa", "CodigoEmpregado", "CodigoEvento"});
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    return m.pronta();
}

Tabela horarios() {
    Montador m("dnvHorarios");
    m.inteiro("Codigo").texto("Descricao", 30);
    for (const char* d : kDiasSemana) m.fixo(QStringLiteral("Horario") + QLatin1String(d), 20);
    m.texto("DescricaoHorario", kTextoLongo);
    // Sixteen columns follow, in the order step 9 adds them. In rows already present that step
    // writes 0 in the numbers and a blank in the two texts.
    m.aPartirDoPasso(9);
    for (const char* d : kDiasSemana) m.inteiro(QStringLiteral("Jornada") + QLatin1String(d));
    for (const char* d : kDiasSemana) m.inteiro(QStringLiteral("Intervalo") + QLatin1String(d));
    m.fixo("TipoIntervalo", 1).fixo("perHorFlexivel", 1);
    m.chave({"Codigo"});
    return m.pronta();
}

Tabela justificativas() {
    Montador m("dnvJustificativas");
    m.inteiro("CodigoJustificativa").texto("Descricao", 100).texto("FuncaoRelogio", 5);
    m.chave({"CodigoJustificativa"});
    return m.pronta();
}

Tabela layOutRelogio() {
    Montador m("dnvLayOutRelogio");
    m.inteiro("Codigo").texto("Descricao", 30);
    // Each field yields a pair, CrachaIni and CrachaTam first, then DiaIni and DiaTam: eighteen
    // int columns for nine fields.
    for (const char* campo :
         {"Cracha", "Dia", "Mes", "Ano", "Hora", "Minuto", "Relogio", "Funcao", "Sentido"})
        m.inteiro(QLatin1String(campo) + QStringLiteral("Ini"))
            .inteiro(QLatin1String(campo) + QStringLiteral("Tam"));
    m.texto("SentidoEntrada", 5).texto("SentidoSaida", 5).texto("Arquivo", kTextoLongo);
    m.aPartirDoPasso(2).fixo("IdEmpregado", 1);
    m.chave({"Codigo"});
    return m.pronta();
}

Tabela relogiosPonto() {
    Montador m("dnvRelogiosPonto");
    m.inteiro("CodigoRelogio").texto("Descricao", 30).texto("NumeroSerie", 17);
    m.chave({"CodigoRelogio"});
    return m.pronta();
}

Tabela feriadosNacionais() {
    Montador m("dnvFeriadosNacionais");
    m.fixo("DataFeriado", 8);
    m.chave({"DataFeriado"});
    return m.pronta();
}

Tabela feriadosRegionais() {
    Montador m("dnvFeriadosRegionais");
    m.inteiro("CodigoEmpresa").fixo("DataFeriado", 8);
    m.chave({"CodigoEmpresa", "DataFeriado"});
    m.refere("CodigoEmpresa", R::Empresa);
    return m.pronta();
}

Tabela escalaFolga() {
    Montador m("dnvEscalaFolga");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").fixo("DataFolga", 8);
    m.chave({"CodigoEmpresa", "CodigoEmpregado", "DataFolga"});
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    return m.pronta();
}

} // namespace

// Appends to out and leaves what is there. All twelve tables carry step 0, so a new database gets
// each of them at its first creation, without the columns of later steps.
void tabelasPonto(QList<Tabela>& out) {
    out << apontamentos() << bancoHoras() << lancamentosJustificativas() << controleAcessos()
        << movimentoMensal() << horarios() << justificativas() << layOutRelogio()
        << relogiosPonto() << feriadosNacionais() << feriadosRegionais() << escalaFolga();
}

} // namespace modelo::interno

// Working tables: rows staged for the run of one operation and emptied by the next run on
// the same key.
#include "DataModelInterno.h"

namespace modelo::interno {

namespace {

using R = Referencia;

// The punch staging of the import; the twin for text identifiers is created by step 1 of
// the upgrade, and the numeric one keeps its widths.
Tabela auxiliarApontamentos(bool identificadorTexto) {
    const int passo = identificadorTexto ? 1 : 0;
    Montador m(identificadorTexto ? "dnvAuxiliarPISApontamentos" : "dnvAuxiliarApontamentos",
               passo);
    m.inteiro("CodigoEmpresa");
    if (identificadorTexto) m.fixo("Cracha", 11); else m.inteiro("Cracha");
    m.fixo("Data", 8).fixo("Hora", 5).fixo("Sentido", 5).fixo("Relogio", 5).fixo("Funcao", 5);
    m.numerico("Salto").fixo("Chave", 24);
    // Its primary key; every key column is declared NOT NULL.
    if (identificadorTexto) m.chave({"CodigoEmpresa", "Cracha", "Data", "Hora", "Chave"});
    m.refere("CodigoEmpresa", R::Empresa).refere("Relogio", R::Relogio);
    return m.pronta();
}

Tabela auxiliarCartao() {
    Montador m("dnvAuxiliarCartao", 3);
    for (const char* lado : {"_1", "_2"})
        for (int linha = 1; linha <= 6; ++linha)
            m.fixo(QStringLiteral("Linha%1").arg(linha) + QLatin1String(lado), 100);
    return m.pronta();
}

// One line of the AFDT or ACJEF file, 215 characters at most.
Tabela auxiliarFiscal() {
    Montador m("dnvAuxiliarFiscal");
    m.texto("Reg", 255);
    return m.pronta();
}

Tabela horariosTrabalhados() {
    Montador m("dnvHorariosTrabalhados");
    m.inteiro("CodigoUsuario").inteiro("CodigoEmpresa").inteiro("CodigoEmpregado");
    m.fixo("DataApontamento", 10).fixo("DiaSemana", 3);
    m.fixo("Feriado", 1).fixo("Folga", 1).fixo("Ferias", 1);
    m.serie("Horario", 4, Tipo::Char, 5, false);
    m.serie("Apont", 24, Tipo::Char, 5, true);
    m.fixo("FuncaoRelogio", 1);
    m.serie("ApontOrig", 24, Tipo::Char, 5, true);
    m.serie("ApontJus", 24, Tipo::SmallInt, 0, true);
    m.chave({"CodigoUsuario", "CodigoEmpresa", "CodigoEmpregado", "DataApontamento"});
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    m.refereSerie("ApontJus", 24, R::Justificativa, true);
    return m.pronta();
}

Tabela horariosJustificados() {
    Montador m("dnvHorariosJustificados");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").fixo("DataApontamento", 10);
    m.fixo("DiaSemana", 3).fixo("Feriado", 1).fixo("Folga", 1).fixo("Ferias", 1);
    for (const char* c :
         {"HorasTrabalhadas", "HorasAusentes", "HorasTotais",
          "HorasExtras", "HorasExtrasEnt", "HorasExtrasInt", "HorasExtrasSai",
          "HorasExtrasCompensado", "HorasExtrasBH", "HorasExtrasDiaSeg", "HorasExtrasExc",
          "HorasExtrasAbonadas", "HorasExtrasTotal",
          "AdicNoturno", "AdicNoturnoExc", "AdicNoturnoAbonados", "AdicNoturnoTotal",
          "Faltas", "FaltasEmHoras", "FaltasBH", "FaltasAbonadas", "FaltasEmHorasAbonadas",
          "FaltasTotal",
          "DSR", "DSREmHoras", "DSRBH", "DSRAbonado", "DSREmHorasAbonado", "DSRTotal",
          "Atrasos", "AtrasosEnt", "AtrasosInt", "AtrasosSai", "AtrasosCompensado", "AtrasosBH",
          "AtrasosAbonados", "AtrasosTotal"})
        m.numerico(c);
    m.inteiro("Justificativa").texto("Observacoes", 30).fixo("FuncaoRelogio", 1);
    m.serie("Apont", 24, Tipo::Char, 5, true);
    m.serie("Horario", 4, Tipo::Char, 5, false);
    m.chave({"CodigoEmpresa", "CodigoEmpregado", "DataApontamento"});
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    m.refere("Justificativa", R::Justificativa);
    return m.pronta();
}

Tabela liberarAbonos() {
    Montador m("dnvLiberarAbonos");
    m.inteiro("CodigoUsuario").inteiro("CodigoEmpresa").inteiro("CodigoEmpregado");
    m.texto("Nome", 70).fixo("DataApontamento", 10).fixo("DataFinal", 10);
    m.texto("Ocorrencia", 10).numerico("HorasAbonadas").inteiro("CodigoJustificativa");
    m.texto("Obs", kObsJustificativa).fixo("Tipo", 1);
    m.texto("EstruturaOrganizacional", kEstrutura).fixo("Estado", 1);
    m.chave({"CodigoUsuario", "CodigoEmpresa", "CodigoEmpregado", "DataApontamento",
             "Ocorrencia", "EstruturaOrganizacional"});
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    m.refere("CodigoJustificativa", R::Justificativa);
    m.refere("EstruturaOrganizacional", R::Estrutura);
    return m.pronta();
}

// One row per company whose import or calculation runs: a run locks its company's row for
// its transaction, so that a second workstation's run of the same company is refused. The
// all-companies variant shares one row for every company (-1, as its staging does).
Tabela bloqueioImportacao() {
    Montador m("dnvBloqueioImportacao", 13);
    m.inteiro("CodigoEmpresa");
    m.chave({"CodigoEmpresa"});
    return m.pronta();
}

} // namespace

void tabelasTrabalho(QList<Tabela>& out) {
    out << auxiliarApontamentos(false) << auxiliarApontamentos(true) << auxiliarCartao()
        << auxiliarFiscal() << horariosTrabalhados() << horariosJustificados()
        << liberarAbonos() << bloqueioImportacao();
}

} // namespace modelo::interno

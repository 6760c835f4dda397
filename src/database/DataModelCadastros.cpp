// Companies and their structure, users, general parameters, the audit log, payroll events,
// reference tables, calculation rules and event tables, employees and leaves. Masked texts
// are as wide as their masks; fixed-width codes, dates and marks are char.
#include "DataModelInterno.h"

namespace modelo::interno {

namespace {

using R = Referencia;

Tabela empresas() {
    Montador m("dnvEmpresas");
    m.inteiro("Codigo").texto("RazaoSocial", 40).fixo("TipoInscricao", 1);
    m.fixo("NumInscricao", 19).texto("AtividadeEconomica", 7);
    m.texto("Endereco", 40).texto("Numero", 10).texto("Complemento", 10).texto("Bairro", 30);
    m.fixo("CEP", 9).texto("Municipio", 30).fixo("Estado", 2);
    m.fixo("Fone", 12).fixo("Fax", 12).texto("Responsavel", 80).fixo("CPFResponsavel", 14);
    m.texto("Internet", 60);
    // EOTam and EODescricao are numbered families of six columns each. The size passed is 0 for
    // the Int family because a width has a meaning only for Char and VarChar; each description
    // holds 15 characters.
    m.serie("EOTam", 6, Tipo::Int, 0, false);
    m.serie("EODescricao", 6, Tipo::VarChar, 15, false);
    m.texto("DiretorioApontamento", 300).texto("DIRETORIOFOTOS", 300);
    m.texto("DiretorioImpressaoRapida", 300);
    m.inteiro("HorarioApontamento").inteiro("RegraApontamento").inteiro("EventoApontamento");
    m.fixo("ApontamentoInicio", 8).fixo("ApontamentoFim", 8);
    m.texto("SenhaLiberaAbono", kSenha);
    // The step set here applies to the columns chained after it, so both carry step 12. A base
    // column added below this line would be marked as step 12 too unless the step were set back to
    // 0 first.
    m.aPartirDoPasso(12).fixo("TipoProcessoDominio", 2).fixo("CodigoEmpresaDominio", 4);
    m.chave({"Codigo"});
    // These entries are what modelo::referentes searches: asked for Referencia::Horario, it
    // returns dnvEmpresas with HorarioApontamento among its answers. A referring column left out
    // here would not be reported when a register asks what still uses a row.
    m.refere("HorarioApontamento", R::Horario).refere("RegraApontamento", R::Regra);
    m.refere("EventoApontamento", R::TabelaEventos);
    return m.pronta();
}

Tabela estruturaOrganizacional() {
    Montador m("dnvEstruturaOrganizacional");
    // The width kEstrutura is shared with EstruturaOrganizacional of the employee row, so a
    // structure code that fits here fits there as well; change it through the constant.
    m.inteiro("CodigoEmpresa").texto("CodigoEstrutura", kEstrutura).texto("Nome", 30);
    m.texto("CodigoContabil", 20);
    m.inteiro("HorarioApontamento").inteiro("RegraApontamento").inteiro("EventoApontamento");
    // A structure code is unique only within its company: code "01" may stand under company 1 and
    // again under company 2, so a look-up needs both columns.
    m.chave({"CodigoEmpresa", "CodigoEstrutura"});
    m.refere("CodigoEmpresa", R::Empresa);
    m.refere("HorarioApontamento", R::Horario).refere("RegraApontamento", R::Regra);
    m.refere("EventoApontamento", R::TabelaEventos);
    return m.pronta();
}

// The user name is fixed-width: every look-up compares the name padded to 15.
Tabela usuarios() {
    Montador m("DNVUSUARIOS");
    // The widths 15 here and 320 for Permissoes are the values of kTamanhoCodigoUsuario and
    // kTamanhoPermissoes in Usuarios.h, written out as plain numbers, so a change on one side has
    // to be made on the other.
    m.fixo("CodigoUsuario", 15).texto("Senha", kSenha);
    m.texto("Empresas", 100).texto("Estruturas", 100).texto("Permissoes", 320);
    m.texto("PastaPadrao", 300).inteiro("UltimaEmpresa");
    m.chave({"CodigoUsuario"});
    return m.pronta();
}

// One row, no key: readers and writers take the first row.
Tabela parametroGeral() {
    Montador m("dnvParametroGeral");
    m.inteiro("EmpresaCorrente").texto("DiretorioImpressaoRapida", kTextoLongo);
    m.texto("MesCorrente", 7);
    m.refere("EmpresaCorrente", R::Empresa);
    // As no key is declared, the key list stays empty: rows are matched on all columns, and
    // registraChaves passes this table over.
    return m.pronta();
}

// Appended only; no column is unique.
Tabela auditoria() {
    Montador m("dnvLOG");
    // Usuario is a varying-width text while CodigoUsuario of DNVUSUARIOS is fixed-width, so the
    // same user can differ in trailing blanks between the two; compare them as MesmoCodigoUsuario
    // does.
    m.texto("Usuario", 15).fixo("Data", 8).fixo("Hora", 6).texto("Chave", 30);
    m.fixo("Rotina", 2).fixo("Opcao", 3).fixo("Acao", 2);
    return m.pronta();
}

Tabela eventos() {
    Montador m("dnvEventos");
    m.inteiro("Codigo").texto("Descricao", 30).fixo("Tipo", 1).numerico("Formula1Percentual");
    m.aPartirDoPasso(4).fixo("FormulaSempre", 1);
    m.chave({"Codigo"});
    return m.pronta();
}

Tabela estados() {
    Montador m("dnvEstados");
    m.fixo("Sigla", 2).texto("Descricao", 20).texto("CepIni", 5).texto("CepFim", 5);
    m.chave({"Sigla"});
    return m.pronta();
}

Tabela cargo() {
    Montador m("dnvCargo");
    // NovoCBO has the six-character width of the dnvCBO2002 key, but Referencia has no value for
    // that table, so referentes cannot report job titles that use one of its codes.
    m.inteiro("Codigo").texto("Descricao", 30).fixo("NovoCBO", 6).texto("CBO", 7);
    m.chave({"Codigo"});
    return m.pronta();
}

Tabela cbo2002() {
    Montador m("dnvCBO2002");
    m.fixo("Codigo", 6).texto("Descricao", 200);
    m.chave({"Codigo"});
    return m.pronta();
}

Tabela causaRescisao() {
    Montador m("dnvCausaRescisao");
    // The key is a two-character text, not a number, with the same type and width as RescisaoCausa
    // in the employee row; the two have to change together for stored causes to keep matching.
    m.fixo("Codigo", 2).texto("Descricao", 100);
    m.chave({"Codigo"});
    return m.pronta();
}

Tabela situacaoRAIS() {
    Montador m("dnvSituacaoRAIS");
    m.fixo("Codigo", 2).texto("Descricao", 80);
    m.texto("CodigoMovimentacaoSaida", 3).texto("CodigoMovimentacaoDurante", 3);
    m.texto("CodigoMovimentacaoRetorno", 3);
    m.chave({"Codigo"});
    return m.pronta();
}

// Rules: minutes are whole numbers, times "HH:MM" texts, marks one character; the
// percentages keep the four decimals the register shows (on an older server database the
// structure check widens them).
Tabela regrasApontamento() {
    Montador m("dnvRegrasApontamento");
    // Both helpers spell out the return type Montador& because a lambda without it would return
    // the builder by value, and calls chained on the result would then add columns to a copy that
    // is thrown away.
    const auto marca = [&](const char* c) -> Montador& { return m.fixo(c, 1); };
    const auto hora = [&](const char* c) -> Montador& { return m.fixo(c, 5); };

    m.inteiro("CodigoRegra").texto("Descricao", 30);
    marca("SoMarcacoesNormais");
    marca("CriterioHorasTrabalhadas");
    hora("ConversaoHoraAula");

    for (const char* c : {"ApontaIntervalo", "IntervaloFlexivel", "DescontaIntervaloHE_Sab",
                          "DescontaIntervaloHE_Dom", "DescontaIntervaloHE_Folga",
                          "DescontaIntervaloAdNot", "PreencheIntervaloAutomatico",
                          "SomaDiminuiIntervalo"})
        marca(c);
    hora("SomaDiminuiHoras");
    hora("SomaDiminuiLimiteHE");

    hora("InicioAdNot");
    hora("FimAdNot");
    // The second argument replaces the default of two decimal places, giving numeric(18,4): a
    // percentage of 37.1428 is kept whole, where two places would leave 37.14.
    m.inteiro("ToleranciaAdNot").numerico("AcrescimoAdNot", 4);

    hora("MaximoHEDiasNormais");
    hora("MaximoHEDiasLivres");
    hora("MinimoHorasSaidaEntrada");
    m.numerico("AcrescimoHENoturna", 4);
    marca("CompensaAtrasoHEDia");
    marca("CompensaAtrasoHEMes");
    m.inteiro("ToleranciaHEEnt").inteiro("ToleranciaHEInt").inteiro("ToleranciaHESaida");
    m.inteiro("ToleranciaHEDia");
    // The trailing underscore belongs to the name stem that serie numbers. The lateness families
    // further down use the same layout of six Int columns, so code that walks the slots can treat
    // both sets alike.
    m.serie("ArredondaHEAte_", 6, Tipo::Int, 0, false);
    m.serie("ArredondaHEIgual_", 6, Tipo::Int, 0, false);
    marca("AplicaArredondamentoHE");

    marca("DescontaDomFalta");
    marca("DescontaDomAtraso");
    m.inteiro("DescontaDomTolerancia");
    hora("HorasDescontarFalta");
    hora("HorasAbaterCafe");
    hora("HorasDescontarCompensacao");
    hora("HorasDescontarDSR");
    marca("DescontaSabEmHoras");
    for (const char* c : {"ToleranciaAtrasoEnt", "ToleranciaAtrasoInt", "ToleranciaAtrasoSaida",
                          "ToleranciaAtrasoDia", "ToleranciaAtrasoSemana",
                          "ToleranciaAtrasoPeriodo", "ToleranciaAtrasoCafe"})
        m.inteiro(c);
    m.serie("ArredondaAtrasoAte_", 6, Tipo::Int, 0, false);
    m.serie("ArredondaAtrasoIgual_", 6, Tipo::Int, 0, false);
    marca("AplicaArredondamentoAtraso");

    for (const char* c :
         {"BHAutomaticoHETodas", "BHAutomaticoAtraso", "BHAutomaticoFaltas", "BHAutomaticoDSR"})
        marca(c);
    // Each name here yields four columns, one in each loop below: "Seg" gives BHAutomaticoHESeg,
    // BHPercHESeg, BHMinimoHESeg and BHMaximoHESeg. Nine names make 36 columns, grouped by kind
    // and not by day. The spelling matters, since it becomes part of the column name: the day off
    // is "Folga" here but "Fol" in the event tables.
    const char* const tiposDia[] = {"Seg", "Ter", "Qua", "Qui", "Sex",
                                    "Sab", "Dom", "Fer", "Folga"};
    // The composed names are QStrings, which marca and hora do not accept, so fixo is called
    // directly with their widths, 1 and 5.
    for (const char* d : tiposDia) m.fixo(QStringLiteral("BHAutomaticoHE") + QLatin1String(d), 1);
    for (const char* d : tiposDia) m.numerico(QStringLiteral("BHPercHE") + QLatin1String(d), 4);
    for (const char* d : tiposDia) m.fixo(QStringLiteral("BHMinimoHE") + QLatin1String(d), 5);
    for (const char* d : tiposDia) m.fixo(QStringLiteral("BHMaximoHE") + QLatin1String(d), 5);

    m.chave({"CodigoRegra"});
    return m.pronta();
}

// Event tables: every event column holds a payroll event code; the band limits are hours.
Tabela eventosApontamento() {
    Montador m("dnvEventosApontamento");
    m.inteiro("Codigo").texto("Descricao", 30).fixo("CriterioHE", 1);
    for (const char* c :
         {"EvHorasTrabalhadas", "EvDiasTrabalhados", "EvHorasDSR", "EvAdicionalNoturno",
          "EvFaltasDiasDesc", "EvFaltasDiasAbono", "EvFaltasHorasDesc", "EvFaltasHorasAbono",
          "EvDSRDiasDesc", "EvDSRDiasAbono", "EvDSRHorasDesc", "EvDSRHorasAbono",
          "EvAtrasosDesc", "EvAtrasosAbono", "EvAtrasosEntDesc", "EvAtrasosEntAbono",
          "EvAtrasosIntDesc", "EvAtrasosIntAbono", "EvAtrasosSaiDesc", "EvAtrasosSaiAbono",
          "EvFaltasDiasFeriado", "EvFaltasHorasFeriado"})
        m.inteiro(c);
    // Row by row, and within a row day type by day type, as the register writes them.
    for (int n = 1; n <= 6; ++n)
        for (const char* tipo : {"Sem", "Sab", "Dom", "Fer", "Fol"}) {
            // With tipo "Sem" and n = 1 this pass adds HESemLim1, EvHESem1, EvHEEntSem1,
            // EvHEIntSem1 and EvHESaiSem1. Six rows of five day types with five columns each make
            // 150 columns.
            const QString t = QLatin1String(tipo), i = QString::number(n);
            // The limit keeps the default two decimals because hours are stored as h.mm: 2.30 is
            // two hours and thirty minutes, not 2.3 hours, so limits cannot be added or subtracted
            // as plain decimals.
            m.numerico("HE" + t + "Lim" + i);
            m.inteiro("EvHE" + t + i).inteiro("EvHEEnt" + t + i).inteiro("EvHEInt" + t + i);
            m.inteiro("EvHESai" + t + i);
        }
    m.chave({"Codigo"});
    return m.pronta();
}

Tabela empregados() {
    Montador m("dnvEmpregados");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").texto("Nome", 70);
    m.inteiro("NumeroRegistro").inteiro("NumeroChapa").fixo("PISNumero", 11);
    m.fixo("CPFNumero", 11).texto("HabilitacaoProfissional", 20).fixo("DataNascimento", 8);
    m.fixo("Sexo", 1).texto("RGNumero", 15).texto("CTPSNumero", 8).texto("CTPSSerie", 6);

    m.texto("Endereco", 40).texto("Numero", 10).texto("Complemento", 10).texto("Bairro", 30);
    m.fixo("CEP", 9).texto("Municipio", 30).fixo("Estado", 2);
    m.fixo("Fone", 12).fixo("Celular", 12);

    m.fixo("DataAdmissao", 8).inteiro("Cargo").texto("Funcao", 30);
    m.texto("EstruturaOrganizacional", kEstrutura);
    m.numerico("BaseMensalHoras").numerico("HorasSemanais").fixo("SituacaoEmpregado", 2);
    m.fixo("RemuneracaoFormaPagamento", 1).texto("LocalTrabalho", 30);
    m.texto("JornadaTrabalho", 180).texto("HorarioDescanso", 30);
    m.texto("DescansoSemanalRemunerado", 30);

    m.fixo("DataSaidaAfastamento", 8).fixo("DataRetornoAfastamento", 8);
    // The last vacation taken, kept by the payroll system; the register only shows it.
    m.fixo("DataInicioUltimoGozoFerias", 8).fixo("DataFimUltimoGozoFerias", 8);

    m.fixo("RescisaoDataAvisoPrevio", 8).fixo("RescisaoDataSaida", 8);
    m.fixo("RescisaoCausa", 2).texto("RescisaoObservacoes", 180);

    m.inteiro("HorarioTrabalho");
    // The six numbered schedules are columns apart from HorarioTrabalho, and all seven refer to
    // schedule rows, as declared below.
    m.serie("HorarioApontamento", 6, Tipo::Int, 0, false);
    m.inteiro("RegraApontamento").inteiro("EventoApontamento");
    m.aPartirDoPasso(6).inteiro("EventoApontamento1");
    // The step stays in force until it is changed, so it goes back to 0 here; otherwise
    // DispensaPonto would be marked as a column added by step 6, though the base table already has
    // it. The next line then moves on to step 7 for AutorizacaoHE.
    m.aPartirDoPasso(0).fixo("DispensaPonto", 1);
    m.aPartirDoPasso(7).fixo("AutorizacaoHE", 10);

    m.chave({"CodigoEmpresa", "CodigoEmpregado"});
    m.refere("CodigoEmpresa", R::Empresa);
    m.refere("EstruturaOrganizacional", R::Estrutura);
    m.refere("HorarioTrabalho", R::Horario);
    // The count and the last argument repeat those of the serie call that declared these columns.
    // If that family grew to seven and this call stayed at six, the seventh column would be
    // missing from referentes, and a schedule still in use could look free to delete.
    m.refereSerie("HorarioApontamento", 6, R::Horario, false);
    m.refere("RegraApontamento", R::Regra);
    m.refere("EventoApontamento", R::TabelaEventos).refere("EventoApontamento1", R::TabelaEventos);
    m.refere("SituacaoEmpregado", R::Situacao).refere("RescisaoCausa", R::CausaRescisao);
    m.refere("Cargo", R::Cargo);
    return m.pronta();
}

Tabela afastamentos() {
    Montador m("dnvAfastamentos");
    m.inteiro("CodigoEmpresa").inteiro("CodigoEmpregado").fixo("DataSaida", 8);
    m.fixo("DataRetorno", 8).fixo("PrevisaoRetorno", 8).fixo("MotivoAfastamento", 2);
    m.fixo("TipoAfastamento", 1).texto("Observacoes", 172).texto("NumeroBeneficio", 15);
    m.fixo("VTAntecipado", 1);

    // eSocial accident and medical-certificate data, in the four groups the upgrade adds.
    m.aPartirDoPasso(10);
    // Step 10, set just above, covers all four groups down to the next aPartirDoPasso. A column
    // that belongs to a later upgrade step therefore goes after a new step call, even when its
    // subject fits one of these groups.
    m.fixo("DataAcidente", 8).fixo("TipoAcidente", 6).fixo("HoraAcidente", 5);
    m.fixo("HsTrabAcidente", 5).fixo("TipoCATAcidente", 1).fixo("IndObitoAcidente", 1);
    m.fixo("DataObitoAcidente", 8).fixo("IndComunPoliciaAcidente", 1);
    // Unlike Observacoes in the base columns, even the long remarks of these groups are
    // fixed-width, so a reader may receive them filled with blanks up to 255 characters.
    m.fixo("CodSitGeradoraAcidente", 9).fixo("TipoIncCATAcidente", 1).fixo("ObsAcidente", 255);

    m.fixo("TipoLocalAcidente", 1).fixo("DescLocalAcidente", 80).fixo("EnderecoAcidente", 80);
    m.fixo("NrEndAcidente", 10).fixo("CodMunicAcidente", 8).fixo("UFEndAcidente", 2);
    m.fixo("CNPJLocalAcidente", 19).fixo("CodPaisAcidente", 3).fixo("CodPostalAcidente", 12);
    m.fixo("CodParteAtingidaAcidente", 9).fixo("LaterialidadeAcidente", 1);
    m.fixo("CodAgntCausadorAcidente", 9);

    m.fixo("CodCNESAtestado", 7).fixo("DataAtendimentoAtestado", 8);
    m.fixo("HoraAtendimentoAtestado", 5).fixo("IndInternacaoAtestado", 1);
    m.inteiro("DurTratamentoAtestado").fixo("IndAfastamentoAtestado", 1);
    m.fixo("CodLesaoAtestado", 9).fixo("DescComplemLesaoAtestado", 200);
    m.fixo("DiagnProvavelAtestado", 100).fixo("CodCIDAtestado", 4).fixo("ObsAtestado", 255);

    m.fixo("MedicoAtestado", 70).fixo("OCMedicoAtestado", 1).fixo("InscOCMedicoAtestado", 14);
    m.fixo("UFOCMedicoAtestado", 2).fixo("DataCatOrigemAcidente", 8);
    m.fixo("NrCATOrigemAcidente", 40).fixo("CodMotivoAfastamento", 2);
    m.fixo("IndMesmoAfastAnterior", 1).fixo("TipoAcidenteTransito", 1);
    m.fixo("CodOrigRetificacao", 1).fixo("TipoProcRetificacao", 1).fixo("NrProcRetificacao", 20);

    // One line per body part hit: part, side and causing agent.
    m.aPartirDoPasso(11);
    // The stems are those of three single columns of step 10, with the same widths of 9, 1 and 9.
    // One body part takes the same slot in all three families, so their counts of ten have to stay
    // equal.
    m.serie("CodParteAtingidaAcidente", 10, Tipo::Char, 9, true);
    m.serie("LaterialidadeAcidente", 10, Tipo::Char, 1, true);
    m.serie("CodAgntCausadorAcidente", 10, Tipo::Char, 9, true);

    // The departure date in the key lets an employee have many leaves, but no two that start on
    // the same day.
    m.chave({"CodigoEmpresa", "CodigoEmpregado", "DataSaida"});
    // Employee numbers repeat between companies, and a Referente carries a single column name.
    // Whoever asks what refers to employee 7 of company 1 must also filter on CodigoEmpresa, or
    // leaves of employee 7 in company 2 would count too.
    m.refere("CodigoEmpresa", R::Empresa).refere("CodigoEmpregado", R::Empregado);
    return m.pronta();
}

} // namespace

// The one function here visible outside the unnamed namespace; it appends to the list that
// montaTabelas passes from group to group. A new table function has to be added to this chain:
// without that, tabela() returns nullptr for its name, its key is never registered and its
// references are not searched.
void tabelasCadastros(QList<Tabela>& out) {
    out << empresas() << estruturaOrganizacional() << usuarios() << parametroGeral() << auditoria()
        << eventos() << estados() << cargo() << cbo2002() << causaRescisao() << situacaoRAIS()
        << regrasApontamento() << eventosApontamento() << empregados() << afastamentos();
}

} // namespace modelo::interno

/*
 * Holds the tables and rules of the leave-of-absence register apart from its window: which column
 * goes with which control, what the pick lists offer, how their texts are built and cut, and which
 * entries are accepted. List texts start with their code, and the checks read that code back from
 * the first characters, so the functions that build items and those that verify them must agree on
 * widths. The tables are built on first use and then shared unchanged. The last part works on a
 * recordset ordered by employee and departure date, moving its cursor to rows of visible employees
 * or to an employee's latest leave.
 */
#include "RegrasAfastamento.h"
#include "platform/text/Datas.h"
#include "core/Globals.h"
#include "core/Numeros.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"

namespace {

using T = MapaCampos::Tipo;

// Names one combo of a family by its index, as in "lstLaterialidadeAcidente(0)"; familia() undoes
// this by cutting at the parenthesis.
QString indexado(const char* nome, int i) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i);
}

// A family of ten combos is known by its name without the index.
QString familia(const QString& controle) {
    // A name without a parenthesis comes back whole, so single controls and families go through
    // the same lookups.
    const qsizetype p = controle.indexOf(QLatin1Char('('));
    return p < 0 ? controle : controle.left(p);
}


} // namespace

// The list is built by the first call and every caller gets a reference to that same object, so
// the reference stays valid and costs no copy.
const QList<ColunaAfastamento>& ColunasAfastamento() {
    static const QList<ColunaAfastamento> c = [] {
        QList<ColunaAfastamento> l;
        // The width n is the number of characters of the code and is given for the ListaSiglas
        // entries; the other kinds leave it at 0.
        auto add = [&l](const char* col, const char* ctl, T f, int n = 0, bool alt = true) {
            l.append({QString::fromLatin1(col), QString::fromLatin1(ctl), f, n, alt});
        };
        add("DataRetorno", "dtpDataRetorno", T::DataOpcional);
        add("PrevisaoRetorno", "dtpPrevisaoRetorno", T::DataOpcional);
        add("MotivoAfastamento", "lstMotivoAfastamento", T::ListaSiglas, 2, false);
        add("TipoAfastamento", "lstTipoAfastamento", T::ListaSiglas, 1, false);
        add("VTAntecipado", "optSim", T::Opcoes, 0, false);
        add("Observacoes", "txtObservacoes", T::Texto);
        add("NumeroBeneficio", "txtNumeroBeneficio", T::Texto);
        add("CodMotivoAfastamento", "lstCodMotivoAfastamento", T::ListaSiglas, 2);
        add("IndMesmoAfastAnterior", "chkIndMesmoAfastAnterior", T::Marca);
        add("TipoAcidenteTransito", "lstTipoAcidenteTransito", T::ListaSiglas, 1);
        add("CodCIDAtestado", "txtCodCIDAtestado", T::Texto);
        add("DurTratamentoAtestado", "txtDurTratamentoAtestado", T::Inteiro);
        add("MedicoAtestado", "txtMedicoAtestado", T::Texto);
        add("OCMedicoAtestado", "lstOCMedicoAtestado", T::ListaSiglas, 1);
        add("InscOCMedicoAtestado", "txtInscOCMedicoAtestado", T::Texto);
        add("UFOCMedicoAtestado", "lstUFOCMedicoAtestado", T::ListaSiglas, 2);
        add("CodOrigRetificacao", "lstCodOrigRetificacao", T::ListaSiglas, 1);
        add("TipoProcRetificacao", "lstTipoProcRetificacao", T::ListaSiglas, 1);
        add("NrProcRetificacao", "txtNrProcRetificacao", T::Texto);
        add("DataAcidente", "dtpDataAcidente", T::DataOpcional);
        add("TipoAcidente", "lstTipoAcidente", T::ListaSiglas, 1);
        add("HoraAcidente", "txtHoraAcidente", T::Hora);
        add("HsTrabAcidente", "txtHsTrabAcidente", T::Hora);
        add("TipoCATAcidente", "lstTipoCATAcidente", T::ListaSiglas, 1);
        add("IndObitoAcidente", "chkIndObitoAcidente", T::Marca);
        add("DataObitoAcidente", "dtpDataObitoAcidente", T::DataOpcional);
        add("IndComunPoliciaAcidente", "chkIndComunPoliciaAcidente", T::Marca);
        add("CodSitGeradoraAcidente", "lstCodSitGeradoraAcidente", T::ListaSiglas, 9);
        // The column and the control are spelled differently here. The control's spelling is also
        // the key in listasFixas() and tamanhos(), so changing it in one place alone would lose
        // the list's items and its cut.
        add("TipoIncCATAcidente", "lstTipoInicCATAcidente", T::ListaSiglas, 1);
        add("ObsAcidente", "txtObsAcidente", T::Texto);
        add("TipoLocalAcidente", "lstTipoLocalAcidente", T::ListaSiglas, 1);
        add("DescLocalAcidente", "txtDescLocalAcidente", T::Texto);
        add("EnderecoAcidente", "txtEnderecoAcidente", T::Texto);
        add("NrEndAcidente", "txtNrEndAcidente", T::Texto);
        add("CodMunicAcidente", "lstCodMunicAcidente", T::ListaSiglas, 8);
        add("UFEndAcidente", "lstUFEndAcidente", T::ListaSiglas, 2);
        add("CNPJLocalAcidente", "txtCNPJLocalAcidente", T::Mascara);
        add("CodPaisAcidente", "lstCodPaisAcidente", T::ListaSiglas, 3);
        add("CodPostalAcidente", "txtCodPostalAcidente", T::Texto);
        const struct {
            const char* coluna;
            const char* controle;
            int largura;
        } arrays[] = {{"CodParteAtingidaAcidente", "lstCodParteAtingidaAcidente", 9},
                      {"LaterialidadeAcidente", "lstLaterialidadeAcidente", 1},
                      {"CodAgntCausadorAcidente", "lstCodAgntCausadorAcidente", 9}};
        // Columns count from 01 to 10 while the combos count from 0 to 9: i = 0 pairs
        // "LaterialidadeAcidente01" with "lstLaterialidadeAcidente(0)", and i = 9 pairs
        // "LaterialidadeAcidente10" with "lstLaterialidadeAcidente(9)".
        for (const auto& a : arrays)
            for (int i = 0; i < 10; ++i)
                l.append({QStringLiteral("%1%2").arg(QString::fromLatin1(a.coluna))
                              .arg(i + 1, 2, 10, QLatin1Char('0')),
                          indexado(a.controle, i), T::ListaSiglas, a.largura, true});
        add("CodCNESAtestado", "txtCodCNESAtestado", T::Texto);
        add("DataAtendimentoAtestado", "dtpDataAtendimentoAtestado", T::DataOpcional);
        add("HoraAtendimentoAtestado", "txtHoraAtendimentoAtestado", T::Hora);
        add("IndInternacaoAtestado", "chkIndInternacaoAtestado", T::Marca);
        add("IndAfastamentoAtestado", "chkIndAfastamentoAtestado", T::Marca);
        add("CodLesaoAtestado", "lstCodLesaoAtestado", T::ListaSiglas, 9);
        add("DescComplemLesaoAtestado", "txtDescComplemLesaoAtestado", T::Texto);
        add("DiagnProvavelAtestado", "txtDiagnProvavelAtestado", T::Texto);
        add("ObsAtestado", "txtObsAtestado", T::Texto);
        add("DataCATOrigemAcidente", "dtpDataCATOrigemAcidente", T::DataOpcional);
        add("NrCATOrigemAcidente", "txtNrCATOrigemAcidente", T::Texto);
        return l;
    }();
    return c;
}

int NumeroDoTexto(const QString& texto) { return InteiroInicial(texto, Brancos::Iniciais); }

// Text that yields no valid date becomes nullopt, so a caller tests the optional and never
// receives an invalid QDate.
std::optional<QDate> DataDaColuna(const QString& texto) {
    const QDate d = text::dateFromYmd(texto);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// ---- pick lists ----------------------------------------------------------------------------

QString ItemCodigo(const QString& codigo, const QString& descricao) {
    // The code is neither padded nor cut here. A list read back by width needs a code that already
    // fills that width, or the hyphen is taken as part of it.
    return codigo + QLatin1Char('-') + descricao;
}

QString ItemEmpregado(int codigo, const QString& nome) {
    return FormataNumero(codigo, QStringLiteral("######")) + QLatin1Char('-') + nome;
}

// Each character missing from the code adds two blanks, on top of the two that any short code
// gets. With tamanho 6, "0101" lacks 2 characters, so 2 * 2 + 1 + 1 = 6 blanks stand before the
// name; a full code gets one. CodigoEstruturaDoTexto() relies on this: the first 6 characters are
// then "0101" and two blanks, with nothing of the name.
QString ItemEstrutura(const QString& codigo, const QString& nome, int tamanho) {
    const auto falta = tamanho - codigo.size();
    if (falta > 0) return codigo + QString(2 * falta + 1, QLatin1Char(' ')) + QLatin1Char(' ') + nome;
    return codigo + QLatin1Char(' ') + nome;
}

// The code is padded with a zero to two digits, so 1 starts the item with "01-" and the first two
// characters are the whole code.
QString ItemMotivoeSocial(int codigo, const QString& descricao) {
    return ItemCodigo(QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')), descricao);
}

namespace {

// Keys are control names without an index, so the ten combos of a family share one entry. The
// characters before the hyphen are the code that gets stored, so descriptions may be reworded but
// codes must stay as they are; items are offered in the order written.
const QHash<QString, QStringList>& listasFixas() {
    static const QHash<QString, QStringList> l = {
        {QStringLiteral("lstTipoAcidente"),
         {QStringLiteral("1-Típico"), QStringLiteral("2-Doença"), QStringLiteral("3-Trajeto")}},
        {QStringLiteral("lstTipoCATAcidente"),
         {QStringLiteral("1-Inicial"), QStringLiteral("2-Reabertura"),
          QStringLiteral("3-Comunicação de Óbito")}},
        {QStringLiteral("lstTipoInicCATAcidente"),
         {QStringLiteral("1-Iniciativa do Registrador"), QStringLiteral("2-Ordem Judicial"),
          QStringLiteral("3-Determinação de órgão fiscalizador")}},
        {QStringLiteral("lstTipoLocalAcidente"),
         {QStringLiteral("1-Estabelecimento do Empregador no Brasil"),
          QStringLiteral("2-Estabelecimento do Empregador no Exterior"),
          QStringLiteral("3-Estabelecimento de terceiros onde o empregador presta serviços"),
          QStringLiteral("4-Via pública"), QStringLiteral("5-Área rural"),
          QStringLiteral("6-Embarcação"), QStringLiteral("9-Outros")}},
        {QStringLiteral("lstLaterialidadeAcidente"),
         {QStringLiteral("0-Não aplicável"), QStringLiteral("1-Esquerda"),
          QStringLiteral("2-Direita"), QStringLiteral("3-Ambas")}},
        {QStringLiteral("lstOCMedicoAtestado"),
         {QStringLiteral("1-CRM Conselho Regional de Medicina"),
          QStringLiteral("2-CRO Conselho Regional de Odontologia"),
          QStringLiteral("3-RMS Registro do Ministério da Saúde")}},
        {QStringLiteral("lstTipoAcidenteTransito"),
         {QStringLiteral("1-Atropelamento"), QStringLiteral("2-Colisão"),
          QStringLiteral("3-Outros")}},
        {QStringLiteral("lstCodOrigRetificacao"),
         {QStringLiteral("1-Por iniciativa do empregador"),
          QStringLiteral("2-Revisão Administrativa"), QStringLiteral("3-Determinação Judicial")}},
        {QStringLiteral("lstTipoProcRetificacao"),
         {QStringLiteral("1-Administrativo"), QStringLiteral("2-Judicial"),
          QStringLiteral("3-Número do Benefício (NB) do INSS")}},
        // The operator types these codes: the list offers one blank item.
        {QStringLiteral("lstCodMunicAcidente"), {QStringLiteral(" ")}},
        {QStringLiteral("lstCodPaisAcidente"), {QStringLiteral(" ")}},
    };
    return l;
}

// In both fields 0 means that nothing is imposed: the open list keeps its own width and the text
// is not cut.
struct Tamanhos {
    int larguraAberta;  // twips, 0: its own
    int mantidos;       // characters kept on leaving
};
// For each pick list here, the characters kept are at least as many as the code width in
// ColunasAfastamento(), so leaving the control never cuts the code. The tightest case is
// lstCodMunicAcidente, which keeps 8 for a code of 8; a wider code needs its entry here raised
// too.
const QHash<QString, Tamanhos>& tamanhos() {
    static const QHash<QString, Tamanhos> t = {
        {QStringLiteral("txtCodigo"), {3435, 0}},
        {QStringLiteral("lstCodMotivoAfastamento"), {8475, 35}},
        {QStringLiteral("lstCodOrigRetificacao"), {4035, 10}},
        {QStringLiteral("lstTipoProcRetificacao"), {2475, 9}},
        {QStringLiteral("lstCodSitGeradoraAcidente"), {8475, 40}},
        {QStringLiteral("lstTipoLocalAcidente"), {8175, 25}},
        {QStringLiteral("lstCodMunicAcidente"), {4155, 8}},
        {QStringLiteral("lstCodPaisAcidente"), {3915, 12}},
        {QStringLiteral("lstCodParteAtingidaAcidente"), {7995, 25}},
        {QStringLiteral("lstCodAgntCausadorAcidente"), {4875, 20}},
        {QStringLiteral("lstOCMedicoAtestado"), {3915, 15}},
        {QStringLiteral("lstLaterialidadeAcidente"), {0, 15}},
        {QStringLiteral("lstTipoAcidenteTransito"), {0, 12}},
        {QStringLiteral("lstTipoCATAcidente"), {0, 20}},
        {QStringLiteral("lstTipoInicCATAcidente"), {0, 25}},
        {QStringLiteral("lstCodLesaoAtestado"), {0, 75}},
        {QStringLiteral("lstMotivoAfastamento"), {0, 60}},
        {QStringLiteral("lstTipoAfastamento"), {0, 55}},
    };
    return t;
}

} // namespace

// An indexed name finds its family's items, so "lstLaterialidadeAcidente(3)" gives the same four
// as index 0. A control without a fixed list gives an empty one.
QStringList ListaFixa(const QString& controle) { return listasFixas().value(familia(controle)); }

// A QHash gives its keys in no dependable order, so they are sorted to make the result the same on
// each run.
QStringList ListasFixas() {
    QStringList r = listasFixas().keys();
    r.sort();
    return r;
}

// Takes either the bare code or the whole item text, since only the first two characters count.
// The motives and type numbers here must stay in step with VerificaTipo(), which repeats them: a
// type added only here would be offered and then refused.
QStringList TiposAfastamento(const QString& motivo) {
    const QString m = motivo.left(2);
    if (m == QLatin1String("02"))
        return {QStringLiteral("1-Primeiro Afastamento"),
                QStringLiteral("2-Novo Afastamento em decorrência do mesmo Acidente de Trabalho"),
                QStringLiteral("3-Afastamento temporário, por prazo igual ou inferior a 15 dias")};
    if (m == QLatin1String("04"))
        return {QStringLiteral("1-Licença Maternidade Normal (120 dias)"),
                QStringLiteral("2-Prorrogação do Afastamento Licença Maternidade"),
                QStringLiteral("3-Afastamento por Motivo de Aborto não Criminoso"),
                QStringLiteral("4-Adoção ou Guarda Judicial de Criança até 1 ano de idade (120 dias)"),
                QStringLiteral("5-Adoçao ou Guarda Judicial de Criança de 1 até 4 anos de idade (60 dias)"),
                QStringLiteral("6-Adoção ou Guarda Judicial de Criança de 4 até 8 anos de idade (30 dias)")};
    if (m == QLatin1String("05"))
        return {QStringLiteral("1-Primeiro Afastamento"),
                QStringLiteral("2-Novo Afastamento em decorrência da mesma Doença (dentro de 60 dias)"),
                QStringLiteral("3-Afastamento temporário, por prazo igual ou inferior a 15 dias")};
    // The other motives have no types, and for them VerificaTipo() accepts only a blank type.
    return {};
}

int CaracteresMantidos(const QString& controle) {
    return tamanhos().value(familia(controle), {0, 0}).mantidos;
}

int LarguraListaAberta(const QString& controle) {
    return tamanhos().value(familia(controle), {0, 0}).larguraAberta;
}

// With 9 characters kept for lstTipoProcRetificacao, "1-Administrativo" becomes "1-Adminis", and
// the code in front survives. Controls without a limit get their text back unchanged.
QString CorteAoSair(const QString& controle, const QString& texto) {
    const int n = CaracteresMantidos(controle);
    return n > 0 ? texto.left(n) : texto;
}

// ---- checks --------------------------------------------------------------------------------

QString MotivoExibido(const QVariant& codigo, const QMap<QString, QString>& motivos) {
    if (codigo.isNull() || !codigo.isValid()) return {};
    const QString c = codigo.toString();
    // Trailing blanks are dropped only for the lookup; the item shows the code as stored. A stored
    // "1 " is looked up as "1" but shown as "1 -" and the description, which keeps the code two
    // characters wide for VerificaMotivo().
    const auto it = motivos.constFind(text::trimRight(c));
    // A code that the table does not know is shown alone, so the stored value stays visible.
    if (it == motivos.constEnd()) return c;
    return ItemCodigo(c, it.value());
}

// The order of the tests decides the answer: a blank text is Vazio even when no motives are
// loaded, and SemMotivos is told apart from a code that is merely not in the table.
ResultadoMotivo VerificaMotivo(const QString& texto, const QMap<QString, QString>& motivos) {
    if (texto.trimmed().isEmpty()) return ResultadoMotivo::Vazio;
    if (motivos.isEmpty()) return ResultadoMotivo::SemMotivos;
    // The code is cut at two characters and loses its trailing blanks, so the map's keys must be
    // held without them, as MotivoExibido() also expects.
    const QString codigo = text::trimRight(texto.left(60).left(2));
    return motivos.contains(codigo) ? ResultadoMotivo::Valido : ResultadoMotivo::Invalido;
}

// The number returned with the verdict is one less than the days named in the item's text in
// TiposAfastamento(): 120 days give 119, 60 give 59 and 30 give 29. Types that name no such
// length, and refused ones, give 0.
ResultadoTipo VerificaTipo(const QString& motivoTexto, const QString& tipoTexto) {
    const QString motivo = motivoTexto.left(2);
    const bool comTipos = motivo == QLatin1String("02") || motivo == QLatin1String("04") ||
                          motivo == QLatin1String("05");
    // A blank type passes only when the motive has no types to choose from. This test also
    // guarantees that at(0) below has a character to read.
    if (tipoTexto.trimmed().isEmpty()) return {!comTipos, 0};
    const QChar c = tipoTexto.left(55).at(0);
    // isDigit() accepts the decimal digits of other scripts as well, so the bound of 128 limits it
    // to 0 to 9. Anything else, a leading blank included, becomes 0, which no motive accepts.
    const int tipo = c.isDigit() && c.unicode() < 128 ? c.digitValue() : 0;
    if (motivo == QLatin1String("02") || motivo == QLatin1String("05"))
        return {tipo >= 1 && tipo <= 3, 0};
    if (motivo == QLatin1String("04")) {
        switch (tipo) {
        case 1:
        case 4: return {true, 119};
        case 5: return {true, 59};
        case 6: return {true, 29};
        case 2:
        case 3: return {true, 0};
        default: return {false, 0};
        }
    }
    // A type filled in for a motive that has none is refused: motive "01" with "1-Primeiro
    // Afastamento" ends here.
    return {false, 0};
}

// Reads back what ItemEstrutura() writes: the code lies within the first tamanho characters, and
// trimming removes the padding of a short one.
QString CodigoEstruturaDoTexto(const QString& texto, int tamanho) {
    return texto.left(tamanho).trimmed();
}

ResultadoEstrutura VerificaEstrutura(const QString& texto, const TabelasCarregadas& t) {
    ResultadoEstrutura r;
    // Without a loaded table no code can be judged, so this is the only message given and
    // devolveFoco is not set here.
    if (!t.estruturasAbertas || t.estruturas.isEmpty()) {
        r.mensagens << kMsgSemEstrutura;
        return r;
    }
    const QString codigo = CodigoEstruturaDoTexto(texto, t.tamanhoEstrutura);
    if (!t.estruturas.contains(codigo)) {
        r.mensagens << kMsgEstruturaInvalida;
        r.devolveFoco = true;
    }
    // Tested apart from the lookup above, so one entry can collect both messages: with a size of
    // 6, an unlisted "01" is invalid and also too short. A listed code that is too short gets this
    // message alone.
    if (codigo.size() < t.tamanhoEstrutura) {
        r.mensagens << kMsgEstruturaNivel;
        r.devolveFoco = true;
    }
    return r;
}

// ---- the main selection -------------------------------------------------------------------

QString SqlAfastamentosEmpresa() {
    // The order is a precondition of PosicionaUltimoAfastamento(): it keeps the rows of one
    // employee together, with the latest departure last.
    return QStringLiteral("Select * from dnvAfastamentos Where CodigoEmpresa = ? "
                          "Order by CodigoEmpregado, DataSaida");
}

// The company's value comes first and the filter's values follow, in the order of the
// placeholders. The filter text is joined directly after the question mark, so unless it is empty
// it must bring its own leading blank and connective.
QHash<int, EmpregadoVisivel> LeEmpregadosVisiveis(db::Connection& c, int empresa) {
    db::Recordset rs(c);
    QVariantList valores{empresa};
    valores << gFiltroEstruturasValores;
    rs.open(QStringLiteral("Select CodigoEmpregado, Nome, EstruturaOrganizacional from "
                           "dnvEmpregados Where CodigoEmpresa = ?") +
                gFiltroEstruturas,
            valores);
    QHash<int, EmpregadoVisivel> r;
    r.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        r.insert(rs.integer(QStringLiteral("CodigoEmpregado")),
                 {rs.text(QStringLiteral("Nome")), rs.text(QStringLiteral("EstruturaOrganizacional"))});
    return r;
}

// The search starts at the current row, not the one after it, so a caller that wants the next
// visible row must move forward first. A negative position counts as the first row.
bool AvancaAteVisivel(db::Recordset& rs, const QHash<int, EmpregadoVisivel>& visiveis) {
    const int campo = rs.fieldIndex(QStringLiteral("CodigoEmpregado"));
    for (int i = std::max(rs.position(), 0); i < rs.recordCount(); ++i) {
        // Rows are read by index and the cursor moves only on a match. A null code converts to 0
        // and is skipped by the test for codes above 0.
        const int codigo = rs.valueAt(i, campo).toInt();
        if (codigo > 0 && visiveis.contains(codigo)) {
            rs.setPosition(i);
            return true;
        }
    }
    // When nothing visible remains, the cursor is left on the last row, which may belong to an
    // employee outside the visible set; the caller must go by the returned false.
    if (rs.recordCount() > 0) rs.moveLast();
    return false;
}

// Expects the cursor on a row of codigo, which is not checked. It advances while the next row has
// the same code: for codes 5, 5, 5, 7 and the cursor at 0, it stops at 2. At the end of the set or
// in an empty one nothing moves.
void PosicionaUltimoAfastamento(db::Recordset& rs, int codigo) {
    if (rs.eof() || rs.recordCount() == 0) return;
    const int campo = rs.fieldIndex(QStringLiteral("CodigoEmpregado"));
    int i = std::max(rs.position(), 0);
    while (i + 1 < rs.recordCount() && rs.valueAt(i + 1, campo).toInt() == codigo) ++i;
    rs.setPosition(i);
}

// Rewinds before searching, so the result does not depend on where the cursor stood. When the
// employee has no row it returns false without restoring the earlier position, so a caller that
// needs that row must save it first.
bool LocalizaUltimoAfastamento(db::Recordset& rs, int codigo) {
    if (rs.recordCount() == 0) return false;
    rs.moveFirst();
    if (!rs.find(QStringLiteral("CodigoEmpregado"), codigo)) return false;
    PosicionaUltimoAfastamento(rs, codigo);
    return true;
}

// Company 3 and employee 152 give a key that starts with "3-152-". The date is joined exactly as
// received, so keys match only if callers pass it in the same form.
QString ChaveAfastamento(int empresa, int empregado, const QString& dataSaida) {
    return QString::number(empresa) + QLatin1Char('-') + QString::number(empregado) +
           QLatin1Char('-') + dataSaida;
}

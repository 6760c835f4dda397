/*
 * Prints the employee listing, as a summary of seven lines per employee or as a full sheet.
 * ConsultaListagemEmpregados gives the statement, and PercorreListagemEmpregados walks its rows:
 * LeitorEmpregados copies the current row into an EmpregadoListagem, a block function turns that
 * into lines, and the caller's function takes them. Codes of job titles, schedules and structure
 * nodes are described from a ReferenciasListagem, which must be loaded before the walk. The column
 * list and the reading order in le() form one contract and must change together.
 */
#include "ListagemEmpregados.h"
#include "platform/text/Datas.h"
#include "RegrasEmpregado.h"
#include "core/Numeros.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"

namespace {

// 79 characters is the line width that the cuts in the full sheet are measured against.
const QString kTracos(79, QLatin1Char('-'));

QString brancos(int n) { return QString(n, QLatin1Char(' ')); }

// Filled with blanks to n; a longer text is printed whole.

// The stored text, or n blanks when it is blank.
QString ouBrancos(const QString& s, int n) { return text::isBlank(s) ? brancos(n) : s; }
QString ouTexto(const QString& s, const QString& vazio) { return text::isBlank(s) ? vazio : s; }

// "yyyyMMdd" as "dd/MM/yyyy"; an unset date gives 10 blanks.
QString data(const QString& s) { return text::padKeep(text::dmy(text::dateFromYmd(s)), 10); }

// Right-aligned in six places, under the "Codigo" heading: 42 is printed after four blanks.
QString codigoEmpregado(int codigo) {
    const QString n = QString::number(codigo);
    return text::padKeep(n, 6, text::Align::Right);
}

// The structure code with the node's name, or "-Nao Cadastrado!"; alone when the company has
// no nodes. `achou` tells whether a look-up was made.
QString estrutura(const QString& codigo, const ReferenciasListagem& r, bool* achou) {
    *achou = false;
    // With no nodes to compare against, the code is printed alone rather than marked as not
    // registered.
    if (!r.temEstruturas || r.estruturas.isEmpty()) return codigo;
    *achou = true;
    // The look-up uses the code cut to tamanhoEstrutura and trimmed, while the printed text keeps
    // the code whole. With a size of 4, "01020304" is looked up as "0102".
    const auto it = r.estruturas.constFind(text::trimBlanks(text::cut(codigo, r.tamanhoEstrutura)));
    return codigo + (it == r.estruturas.cend() ? QStringLiteral("-Nao Cadastrado!")
                                               : QLatin1Char('-') + *it);
}

// A job title or schedule code with its description, "-Nao cadastrado!" or alone when the
// table is empty. `achou` tells whether a description was found.
QString codigoDescrito(int codigo, const QHash<int, QString>& tabela, bool* achou = nullptr) {
    const QString c = FormataNumero(codigo, QStringLiteral("####"));
    // Cleared before the early returns, so an empty table and an unknown code both leave it false
    // and the caller does not cut the text.
    if (achou) *achou = false;
    if (tabela.isEmpty()) return c;
    const auto it = tabela.constFind(codigo);
    if (it == tabela.cend()) return c + QStringLiteral("-Nao cadastrado!");
    if (achou) *achou = true;
    return c + QLatin1Char('-') + *it;
}

// Remarks and working day: one record up to 60 characters, two up to 120, three beyond
// (characters past 180 are not printed); the follow-on records under 17 blanks.
void divide(QStringList& linhas, const QString& rotulo, const QString& s) {
    // A text of 130 characters gives records of 60, 60 and 10. The 17 blanks equal the length of
    // the labels passed in, so the follow-on text stands under the first record's.
    const int n = text::length(s);
    linhas << rotulo + s.left(60);
    if (n > 60) linhas << brancos(17) + s.mid(60, 60);
    if (n > 120) linhas << brancos(17) + s.mid(120, 60);
}

// The columns read, in the order of EmpregadoListagem's fields as le() takes them.
const char* const kColunas[] = {
    "CodigoEmpregado", "Nome", "Funcao", "EstruturaOrganizacional", "RemuneracaoFormaPagamento",
    "DataAdmissao", "NumeroRegistro", "NumeroChapa", "Cargo", "HorarioTrabalho",
    "BaseMensalHoras", "HorasSemanais", "DataNascimento", "Sexo", "SituacaoEmpregado",
    "DataSaidaAfastamento", "DataRetornoAfastamento", "RescisaoDataAvisoPrevio",
    "RescisaoDataSaida", "RescisaoCausa", "RescisaoObservacoes", "Endereco", "Numero", "Bairro",
    "Complemento", "Municipio", "CEP", "Estado", "Fone", "Celular", "CPFNumero", "RGNumero",
    "CTPSNumero", "CTPSSerie", "PISNumero", "LocalTrabalho", "HorarioDescanso",
    "DescansoSemanalRemunerado", "JornadaTrabalho"};

// Hundredths as a whole number, with NULL as 0. The cast drops the fraction, so half a unit is
// added away from zero first: a product that falls a hair under 733 still gives 733, and -125
// stays -125.
qint64 centavos(const QVariant& v) {
    if (v.isNull()) return 0;
    const double d = v.toDouble();
    return static_cast<qint64>(d < 0 ? d * 100.0 - 0.5 : d * 100.0 + 0.5);
}

} // namespace

// Reshapes the lists into tables searched by code. Job titles and schedules are keyed by number
// and structure nodes by their text. If a code comes twice, the later description replaces the
// earlier one.
ReferenciasListagem ReferenciasDaListagem(const ReferenciasEmpregado& r) {
    ReferenciasListagem l;
    for (const ItemReferencia& i : r.cargos) l.cargos.insert(i.codigo.toInt(), i.descricao);
    for (const ItemReferencia& i : r.horarios) l.horarios.insert(i.codigo.toInt(), i.descricao);
    for (const ItemReferencia& i : r.estruturas) l.estruturas.insert(i.codigo, i.descricao);
    l.tamanhoEstrutura = r.tamanhoEstrutura;
    l.temEstruturas = r.estruturasLidas;
    return l;
}

// The loaded lists live only during this call; what the listing needs from them is copied into the
// result.
ReferenciasListagem CarregaReferenciasListagem(db::Connection& c, int empresa) {
    ReferenciasEmpregado r;
    CarregaReferencias(c, empresa, r, {}, {});
    return ReferenciasDaListagem(r);
}

// The column positions are looked up once here instead of by name at every row. They stay in the
// order of kColunas, which le() counts on.
LeitorEmpregados::LeitorEmpregados(const db::Recordset& rs, bool completo)
    : m_rs(rs), m_completo(completo) {
    for (const char* c : kColunas) m_colunas << rs.fieldIndex(QString::fromLatin1(c));
}

// Reads the row the recordset stands on and does not move it; the caller does the moving.
void LeitorEmpregados::le(EmpregadoListagem& e) const {
    // Each call of v() takes the next column, so the order of the assignments below is what ties a
    // field to its column. A field added, removed or moved here needs the same change in kColunas,
    // or all the later ones shift.
    int i = 0;
    auto v = [&]() -> QVariant {
        const int col = m_colunas[i++];
        // A column the recordset does not have gives an empty value, which becomes an empty text
        // or 0, and the count still advances.
        return col < 0 ? QVariant() : m_rs.value(col);
    };
    auto t = [&]() { return v().toString(); };
    auto n = [&]() { return v().toInt(); };
    e.codigo = n();
    e.nome = t(); e.funcao = t(); e.estrutura = t(); e.formaPagamento = t(); e.dataAdmissao = t();
    // The first six columns are enough for the summary. The other fields of e keep what they held,
    // so a block that uses them needs a reader made with completo true.
    if (!m_completo) return;  // the summary prints no more
    e.numeroRegistro = n(); e.numeroChapa = n(); e.cargo = n(); e.horarioTrabalho = n();
    // Both hour fields are held in hundredths: 220 hours become 22000, the form
    // FormataNumeroCentavos is given later.
    e.baseMensalHoras = centavos(v()); e.horasSemanais = centavos(v());
    e.dataNascimento = t(); e.sexo = t(); e.situacao = t(); e.dataSaidaAfastamento = t();
    e.dataRetornoAfastamento = t(); e.dataAvisoPrevio = t(); e.dataSaida = t(); e.causa = t();
    e.observacoes = t(); e.endereco = t(); e.numero = t(); e.bairro = t(); e.complemento = t();
    e.municipio = t(); e.cep = t(); e.estado = t(); e.fone = t(); e.celular = t(); e.cpf = t();
    e.rg = t(); e.ctps = t(); e.serieCtps = t(); e.pis = t(); e.localTrabalho = t();
    e.horarioDescanso = t(); e.descansoSemanal = t(); e.jornada = t();
}

// Any payment code that is neither blank nor "1" is printed as "5-Horista" here, whereas the full
// sheet shows codes other than "1" and "5" as stored. The three forms are all 12 characters wide.
QStringList BlocoResumoEmpregado(const EmpregadoListagem& e, const ReferenciasListagem& r) {
    QString forma = brancos(12);
    if (e.formaPagamento == QLatin1String("1")) forma = QStringLiteral("1-Mensalista");
    else if (!text::isBlank(e.formaPagamento)) forma = QStringLiteral("5-Horista   ");
    bool consultou = false;  // the summary prints the text uncut either way
    const QString est = text::isBlank(e.estrutura) ? brancos(70) : estrutura(e.estrutura, r, &consultou);
    // Seven records, the last a dash line. The date takes 10 places and 4 blanks follow, which
    // puts Funcao under its heading.
    return {QStringLiteral("Codigo  Nome"),
            codigoEmpregado(e.codigo) + QStringLiteral("  ") + text::padKeep(e.nome, 70),
            QStringLiteral("Dt.Admissao   Funcao                           Forma Pagto."),
            data(e.dataAdmissao) + brancos(4) + text::padKeep(e.funcao, 30) + brancos(3) + forma,
            QStringLiteral("Estrutura Organizacional"),
            est,
            kTracos};
}

// Builds the full sheet line by line. Blank fields are mostly replaced by blanks or by an empty
// layout of their usual width, so that the second label on a line keeps its column.
QStringList BlocoCompletoEmpregado(const EmpregadoListagem& e, const ReferenciasListagem& r) {
    QString cargo = brancos(30);
    // Code 0 means no job title and is printed as blanks, without a look-up that would mark it as
    // not registered.
    if (e.cargo != 0) {
        bool achou = false;
        cargo = codigoDescrito(e.cargo, r.cargos, &achou);
        // The text before the job title takes 17 + 10 + 21 = 48 places, so 31 more fill the line
        // to 79. Without a description the text is left uncut.
        if (achou) cargo = text::cut(cargo, 31);
    }
    // No achou is passed, because the schedule has a line to itself and its description is printed
    // uncut.
    const QString horario = e.horarioTrabalho == 0 ? brancos(30)
                                                   : codigoDescrito(e.horarioTrabalho, r.horarios);
    QString est = brancos(60);
    if (!text::isBlank(e.estrutura)) {
        bool consultou = false;
        est = estrutura(e.estrutura, r, &consultou);
        // The label takes 17 places, and 62 more reach the line width of 79. A code printed alone,
        // when the company has no nodes, is not cut.
        if (consultou) est = text::cut(est, 62);
    }
    QString forma = e.formaPagamento;
    // A blank code becomes one blank. A code other than "1" and "5" matches no branch and is
    // printed as stored.
    if (text::isBlank(forma)) forma = brancos(1);
    else if (forma == QLatin1String("1")) forma = QStringLiteral("1-Mensalista");
    else if (forma == QLatin1String("5")) forma = QStringLiteral("5-Horista   ");
    // Punctuation is put in by position, so the stored number must be digits alone: "12345678901"
    // is printed as 123.456.789-01. A blank number keeps the empty layout, also 14 characters
    // wide.
    const QString cpf = text::isBlank(e.cpf)
                            ? QStringLiteral("   .   .   -  ")
                            : e.cpf.mid(0, 3) + QLatin1Char('.') + e.cpf.mid(3, 3) + QLatin1Char('.') +
                                  e.cpf.mid(6, 3) + QLatin1Char('-') + e.cpf.mid(9, 2);
    const QString fone = QStringLiteral("  -    .    ");

    QStringList l;
    // The section title's 16 characters and its 63 dashes make 79, the same width as kTracos.
    l << QStringLiteral("Codigo  Nome")
      << codigoEmpregado(e.codigo) + QStringLiteral("  ") + text::padKeep(e.nome, 70) << kTracos
      << QStringLiteral("Dados Cadastrais") + QString(63, QLatin1Char('-'));
    l << QStringLiteral("Num.Registro   : ") + FormataNumero(e.numeroRegistro, QStringLiteral("######")) +
             QStringLiteral("          Num.Chapa    : ") +
             FormataNumero(e.numeroChapa, QStringLiteral("#####"));
    l << QStringLiteral("Data Nascimento: ") + data(e.dataNascimento) +
             QStringLiteral("      Sexo         : ") + ouBrancos(e.sexo, 1);
    l << QStringLiteral("Data Admissao  : ") + data(e.dataAdmissao) +
             QStringLiteral("      Cargo        : ") + cargo;
    l << QStringLiteral("Funcao         : ") + ouBrancos(e.funcao, 30);
    l << QStringLiteral("Estrutura Org. : ") + est;
    // Weekly hours of zero are printed as two blanks instead of going through the number format.
    l << QStringLiteral("Base Mensal Hr.: ") +
             FormataNumeroCentavos(e.baseMensalHoras, QStringLiteral("###.##")) +
             QStringLiteral("          Hr. Semanais : ") +
             (e.horasSemanais == 0 ? brancos(2)
                                   : FormataNumeroCentavos(e.horasSemanais, QStringLiteral("##")));
    l << QStringLiteral("Situacao       : ") + ouBrancos(e.situacao, 2) +
             QStringLiteral("              Saida Afastam: ") + data(e.dataSaidaAfastamento);
    l << QStringLiteral("Retorno Afastam: ") + data(e.dataRetornoAfastamento);
    l << QStringLiteral("Data Aviso Prev: ") + data(e.dataAvisoPrevio) +
             QStringLiteral("      Data Saida   : ") + data(e.dataSaida);
    l << QStringLiteral("Causa Saida    : ") + ouBrancos(e.causa, 2);
    // Blank remarks are replaced by 60 blanks, which is not over the limit in divide, so the label
    // still gets exactly one record.
    divide(l, QStringLiteral("Observacoes    : "), ouBrancos(e.observacoes, 60));
    l << QStringLiteral("Endereco       : ") + ouBrancos(e.endereco, 40);
    l << QStringLiteral("Numero         : ") + text::padKeep(e.numero, 10) +
             QStringLiteral("      Bairro       : ") + ouBrancos(e.bairro, 30);
    l << QStringLiteral("Complemento    : ") + text::padKeep(e.complemento, 10) +
             QStringLiteral("      Cidade       : ") + ouBrancos(e.municipio, 30);
    // Padding comes before the blank test: an empty code becomes nine blanks, still counts as
    // blank, and is replaced by the empty layout of the same nine places.
    l << QStringLiteral("Cep            : ") + ouTexto(text::padKeep(e.cep, 9), QStringLiteral("     -   ")) +
             QStringLiteral("       Estado       : ") + ouBrancos(e.estado, 2);
    l << QStringLiteral("Telefone       : ") + ouTexto(e.fone, fone) +
             QStringLiteral("      Celular   : ") + ouTexto(e.celular, fone);
    l << QStringLiteral("Num. CPF       : ") + cpf + QStringLiteral("  Num. RG      : ") +
             ouBrancos(e.rg, 15);
    l << QStringLiteral("Num. CTPS      : ") + ouBrancos(e.ctps, 8) +
             QStringLiteral("          Serie CTPS   : ") + text::padKeep(e.serieCtps, 6);
    l << QStringLiteral("Num. PIS       : ") + ouBrancos(e.pis, 11);
    l << QStringLiteral("Forma Pagto.   : ") + forma;
    l << QStringLiteral("Local Trabalho : ") + ouBrancos(e.localTrabalho, 30);
    l << QStringLiteral("Horario Trab.  : ") + horario;
    l << QStringLiteral("Horario Descans: ") + ouBrancos(e.horarioDescanso, 30);
    l << QStringLiteral("Descans.Sem.Rem: ") + ouBrancos(e.descansoSemanal, 30);
    divide(l, QStringLiteral("Jornada Trabalh: "), ouBrancos(e.jornada, 30));
    l << kTracos;
    return l;
}

QString TituloListagemEmpregados(bool completo) {
    return completo ? QStringLiteral("LISTAGEM DE EMPREGADOS")
                    : QStringLiteral("LISTAGEM DE EMPREGADOS (RESUMIDA)");
}

// Fields not set in the chosen branch keep the defaults of LayoutListagem.
LayoutListagem LayoutListagemEmpregados(bool completo) {
    LayoutListagem l;
    if (completo) {
        // Each employee's block closes with its own dash line.
        l.paginaPorDetalhe = true;
        l.tracoFinal = false;
    } else {
        l.banner = QStringLiteral("TAVRINO");
        l.limiteLinhas = 86;  // four header lines and twelve blocks of seven
        l.tracoAposUltimo = false;
    }
    return l;
}

// Hands over one block per row, in the recordset's order, until escreve returns false. Either way
// the recordset is at its end when this returns, so the caller must move it back before reading it
// again.
void PercorreListagemEmpregados(db::Recordset& rs, bool completo, const ReferenciasListagem& r,
                                const std::function<bool(const QStringList&)>& escreve) {
    rs.moveFirst();
    const LeitorEmpregados leitor(rs, completo);
    // One record serves all the rows. le() overwrites the fields that the chosen block prints, so
    // nothing of the previous employee shows.
    EmpregadoListagem e;
    for (; !rs.eof(); rs.moveNext()) {
        leitor.le(e);
        if (!escreve(completo ? BlocoCompletoEmpregado(e, r) : BlocoResumoEmpregado(e, r))) break;
    }
    while (!rs.eof()) rs.moveNext();
}

// The company is the first value to bind, followed by those of the filter. The filter's text is
// appended straight after the question mark, so unless it is empty it must begin with its own
// blank and And.
QString ConsultaListagemEmpregados(const QString& filtroEstruturas, bool porNome) {
    return QStringLiteral("Select * from dnvEmpregados Where CodigoEmpresa = ?") + filtroEstruturas +
           (porNome ? QStringLiteral(" Order by Nome") : QStringLiteral(" Order by CodigoEmpregado"));
}

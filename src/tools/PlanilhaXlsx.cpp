/*
 * Streams a one-sheet xlsx workbook into a file while its cells arrive. The constructor writes the
 * first package parts and leaves the sheet's zip entry open; numbers and texts become cell XML,
 * gathered in blocks of sixteen rows, then in m_xml, then deflated by Zip into the destination.
 * Texts go into the sheet as indices into a table kept in memory, so that table can only be
 * written by conclui, after the sheet. Cells must come row by row in ascending order, and conclui
 * must be the last call. Zip has one entry open at a time, which fixes the order of the parts.
 */
#include "PlanilhaXlsx.h"
#include "platform/text/GravacaoArquivo.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace ferramentas {

namespace {

// The workbook's fixed parts, as the library the console's workbooks came from writes them.
const char kTiposConteudo[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/><Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>)xml";
// The targets here must match the entry names passed to Zip in the constructor and in conclui.
const char kRelacoes[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/></Relationships>)xml";
// kLivro's sheet refers to rId1 here; the two must change together.
const char kRelacoesLivro[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)xml";
// The sheet's name is repeated in kAplicacao's list of titles.
const char kLivro[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><fileVersion appName="xl" lastEdited="4" lowestEdited="4" rupBuild="4505"/><workbookPr defaultThemeVersion="124226"/><bookViews><workbookView xWindow="240" yWindow="15" windowWidth="16095" windowHeight="9660"/></bookViews><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets><calcPr calcId="124519" fullCalcOnLoad="1"/></workbook>)xml";
const char kTema[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office Theme"><a:themeElements><a:clrScheme name="Office"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4><a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6><a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme><a:fontScheme name="Office"><a:majorFont><a:latin typeface="Cambria"/><a:ea typeface=""/><a:cs typeface=""/><a:font script="Jpan" typeface="ＭＳ Ｐゴシック"/><a:font script="Hang" typeface="맑은 고딕"/><a:font script="Hans" typeface="宋体"/><a:font script="Hant" typeface="新細明體"/><a:font script="Arab" typeface="Times New Roman"/><a:font script="Hebr" typeface="Times New Roman"/><a:font script="Thai" typeface="Tahoma"/><a:font script="Ethi" typeface="Nyala"/><a:font script="Beng" typeface="Vrinda"/><a:font script="Gujr" typeface="Shruti"/><a:font script="Khmr" typeface="MoolBoran"/><a:font script="Knda" typeface="Tunga"/><a:font script="Guru" typeface="Raavi"/><a:font script="Cans" typeface="Euphemia"/><a:font script="Cher" typeface="Plantagenet Cherokee"/><a:font script="Yiii" typeface="Microsoft Yi Baiti"/><a:font script="Tibt" typeface="Microsoft Himalaya"/><a:font script="Thaa" typeface="MV Boli"/><a:font script="Deva" typeface="Mangal"/><a:font script="Telu" typeface="Gautami"/><a:font script="Taml" typeface="Latha"/><a:font script="Syrc" typeface="Estrangelo Edessa"/><a:font script="Orya" typeface="Kalinga"/><a:font script="Mlym" typeface="Kartika"/><a:font script="Laoo" typeface="DokChampa"/><a:font script="Sinh" typeface="Iskoola Pota"/><a:font script="Mong" typeface="Mongolian Baiti"/><a:font script="Viet" typeface="Times New Roman"/><a:font script="Uigh" typeface="Microsoft Uighur"/></a:majorFont><a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/><a:font script="Jpan" typeface="ＭＳ Ｐゴシック"/><a:font script="Hang" typeface="맑은 고딕"/><a:font script="Hans" typeface="宋体"/><a:font script="Hant" typeface="新細明體"/><a:font script="Arab" typeface="Arial"/><a:font script="Hebr" typeface="Arial"/><a:font script="Thai" typeface="Tahoma"/><a:font script="Ethi" typeface="Nyala"/><a:font script="Beng" typeface="Vrinda"/><a:font script="Gujr" typeface="Shruti"/><a:font script="Khmr" typeface="DaunPenh"/><a:font script="Knda" typeface="Tunga"/><a:font script="Guru" typeface="Raavi"/><a:font script="Cans" typeface="Euphemia"/><a:font script="Cher" typeface="Plantagenet Cherokee"/><a:font script="Yiii" typeface="Microsoft Yi Baiti"/><a:font script="Tibt" typeface="Microsoft Himalaya"/><a:font script="Thaa" typeface="MV Boli"/><a:font script="Deva" typeface="Mangal"/><a:font script="Telu" typeface="Gautami"/><a:font script="Taml" typeface="Latha"/><a:font script="Syrc" typeface="Estrangelo Edessa"/><a:font script="Orya" typeface="Kalinga"/><a:font script="Mlym" typeface="Kartika"/><a:font script="Laoo" typeface="DokChampa"/><a:font script="Sinh" typeface="Iskoola Pota"/><a:font script="Mong" typeface="Mongolian Baiti"/><a:font script="Viet" typeface="Arial"/><a:font script="Uigh" typeface="Microsoft Uighur"/></a:minorFont></a:fontScheme><a:fmtScheme name="Office"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="50000"/><a:satMod val="300000"/></a:schemeClr></a:gs><a:gs pos="35000"><a:schemeClr val="phClr"><a:tint val="37000"/><a:satMod val="300000"/></a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:tint val="15000"/><a:satMod val="350000"/></a:schemeClr></a:gs></a:gsLst><a:lin ang="16200000" scaled="1"/></a:gradFill><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:shade val="51000"/><a:satMod val="130000"/></a:schemeClr></a:gs><a:gs pos="80000"><a:schemeClr val="phClr"><a:shade val="93000"/><a:satMod val="130000"/></a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="94000"/><a:satMod val="135000"/></a:schemeClr></a:gs></a:gsLst><a:lin ang="16200000" scaled="0"/></a:gradFill></a:fillStyleLst><a:lnStyleLst><a:ln w="9525" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr"><a:shade val="95000"/><a:satMod val="105000"/></a:schemeClr></a:solidFill><a:prstDash val="solid"/></a:ln><a:ln w="25400" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="solid"/></a:ln><a:ln w="38100" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="solid"/></a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst><a:outerShdw blurRad="40000" dist="20000" dir="5400000" rotWithShape="0"><a:srgbClr val="000000"><a:alpha val="38000"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle><a:effectStyle><a:effectLst><a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0"><a:srgbClr val="000000"><a:alpha val="35000"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle><a:effectStyle><a:effectLst><a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0"><a:srgbClr val="000000"><a:alpha val="35000"/></a:srgbClr></a:outerShdw></a:effectLst><a:scene3d><a:camera prst="orthographicFront"><a:rot lat="0" lon="0" rev="0"/></a:camera><a:lightRig rig="threePt" dir="t"><a:rot lat="0" lon="0" rev="1200000"/></a:lightRig></a:scene3d><a:sp3d><a:bevelT w="63500" h="25400"/></a:sp3d></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="40000"/><a:satMod val="350000"/></a:schemeClr></a:gs><a:gs pos="40000"><a:schemeClr val="phClr"><a:tint val="45000"/><a:shade val="99000"/><a:satMod val="350000"/></a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="20000"/><a:satMod val="255000"/></a:schemeClr></a:gs></a:gsLst><a:path path="circle"><a:fillToRect l="50000" t="-80000" r="50000" b="180000"/></a:path></a:gradFill><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="80000"/><a:satMod val="300000"/></a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="30000"/><a:satMod val="200000"/></a:schemeClr></a:gs></a:gsLst><a:path path="circle"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path></a:gradFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>
)xml";
// The second entry of cellXfs, index 1, carries the "#,##0.00" format; the cells' s="1" and the
// columns' style="1" point to it, so the order of the entries matters.
const char kEstilos[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="#,##0.00"/></numFmts><fonts count="1"><font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles><dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium9" defaultPivotStyle="PivotStyleLight16"/></styleSheet>)xml";
// The creation time, twice (created and modified), in %1.
const char kPropriedades[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" xmlns:dcmitype="http://purl.org/dc/dcmitype/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created xsi:type="dcterms:W3CDTF">%1</dcterms:created><dcterms:modified xsi:type="dcterms:W3CDTF">%1</dcterms:modified></cp:coreProperties>)xml";
const char kAplicacao[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"><Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector size="2" baseType="variant"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size="1" baseType="lpstr"><vt:lpstr>Sheet1</vt:lpstr></vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>)xml";
// Stops before the dimension element, which the constructor fills in from the range it is given.
const char kFolhaInicio[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)xml";
const char kFolhaVistas[] = R"xml(<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15"/>)xml";
const char kFolhaFim[] = R"xml(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)xml";
// The root tag is left open: conclui adds the two counts and closes it.
const char kTextosInicio[] = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")xml";

// A zip entry's fields of 32 bits: a workbook past them would need the zip extensions.
constexpr quint64 kLimiteZip = 0xFFFFFFFFull;
// The sheet's XML is deflated once this much of it is waiting; the deflated bytes go to the
// file in pieces of this size.
constexpr qsizetype kPedaco = 64 * 1024;

// Low byte first, as zip fields are stored: the signature 0x04034b50 comes out as 50 4B 03 04,
// "PK" and two bytes.
void Poe16(QByteArray& b, quint32 v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}
// Takes 64 bits but writes the low 32; Zip::conclui reports sizes that do not fit.
void Poe32(QByteArray& b, quint64 v) {
    Poe16(b, quint32(v & 0xFFFF));
    Poe16(b, quint32((v >> 16) & 0xFFFF));
}

// A column's letters ("A", "Z", "AA", ... "XFD").
void PoeColuna(QByteArray& b, quint32 coluna) {
    // Room for four letters; a worksheet's last column, XFD, needs three.
    char letras[4];
    int n = 0;
    // Letters count from 1 with no zero digit, hence the c - 1 at each step. Column 27 starts as c
    // = 28: 27 % 26 gives 'B', then c = 1 gives 'A', and the reversal below makes "AB".
    for (quint32 c = coluna + 1; c > 0; c = (c - 1) / 26)
        letras[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        b += letras[--n];
}

// to_chars writes no terminator, so the length comes from the returned pointer; 24 characters
// exceed the 20 digits of the largest value.
void PoeNumero(QByteArray& b, quint64 n) {
    char t[24];
    b.append(t, std::to_chars(t, t + sizeof t, n).ptr - t);
}

// A shared text as the table holds it: the control characters but tab and line feed as
// "_xHHHH_", blanks kept when it begins or ends with one, the XML's marks escaped.
void PoeTexto(QByteArray& b, const QByteArray& utf8) {
    QByteArray t;
    t.reserve(utf8.size());
    for (const char c : utf8) {
        // Where char is signed, the bytes of accented letters are negative and would pass for
        // control characters without this cast.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n') {
            char h[8];
            // A carriage return becomes "_x000D_": seven characters and the terminator fill the
            // buffer exactly.
            std::snprintf(h, sizeof h, "_x%04X_", unsigned(u));
            t += h;
        } else {
            t += c;
        }
    }
    const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    // Without xml:space="preserve" a reader may drop the blanks at the ends. The test looks at the
    // text after the control characters were replaced, so a leading carriage return counts as "_",
    // not as a blank.
    b += t.isEmpty() || (!branco(t.front()) && !branco(t.back())) ? "<si><t>" : "<si><t xml:space=\"preserve\">";
    // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so going byte by byte
    // cannot split one or mistake it for a mark.
    for (const char c : t) {
        if (c == '&')
            b += "&amp;";
        else if (c == '<')
            b += "&lt;";
        else if (c == '>')
            b += "&gt;";
        else
            b += c;
    }
    b += "</t></si>";
}

} // namespace

// The zip of the workbook, each entry deflated as its bytes come and closed by a data
// descriptor (its checksum and sizes after its bytes), so that nothing is held or rewritten.
class PlanilhaXlsx::Zip {
public:
    // The output buffer is sized once and serves every deflate call of every entry.
    explicit Zip(text::GravacaoEmPartes& destino) : m_destino(destino) { m_saida.resize(kPedaco); }
    // Frees zlib's state when the workbook is given up with an entry still open; fecha clears the
    // flag, so it is not freed twice.
    ~Zip() {
        if (m_aberta)
            deflateEnd(&m_z);
    }

    void abre(const char* nome) {
        // The offset is taken before the header's bytes go out, because the central directory must
        // point at the header itself.
        m_atual = {QByteArray(nome), 0, 0, 0, m_posicao};
        m_atual.crc = quint32(crc32(0, nullptr, 0));
        std::memset(&m_z, 0, sizeof m_z);
        // Negative window bits ask for raw deflate, without zlib's own header and trailer, which
        // is what a zip entry holds.
        deflateInit2(&m_z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        m_aberta = true;
        QByteArray h;
        Poe32(h, 0x04034b50);
        // Checksum and sizes go out as zeros here, since they are not known until fecha.
        cabeca(h, m_atual, false);
        h += m_atual.nome;
        poe(h);
    }

    // The checksum and usize follow the bytes before compression; csize grows in comprime as
    // compressed bytes come out.
    void escreve(QByteArrayView bytes) {
        m_atual.crc = quint32(crc32(m_atual.crc, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
        m_atual.usize += quint64(bytes.size());
        // zlib may keep this input inside for now, so a call can produce no output at all.
        comprime(bytes, Z_NO_FLUSH);
    }

    void fecha() {
        // Drains what zlib still holds. Only after this is csize final, so the descriptor has to
        // follow it.
        comprime({}, Z_FINISH);
        deflateEnd(&m_z);
        m_aberta = false;
        QByteArray d;
        Poe32(d, 0x08074b50);
        // The order is fixed by the format: checksum, compressed size, uncompressed size.
        Poe32(d, m_atual.crc);
        Poe32(d, m_atual.csize);
        Poe32(d, m_atual.usize);
        poe(d);
        // Kept for the central directory, which repeats each entry's figures at the end of the
        // file.
        m_entradas << m_atual;
    }

    // For a part already whole in memory. It must not be called between abre and fecha, since the
    // stream and the current entry are shared.
    void entrada(const char* nome, QByteArrayView bytes) {
        abre(nome);
        escreve(bytes);
        fecha();
    }

    // The central directory and its end. False when an entry or the whole passed 4 GB.
    bool conclui() {
        // Marks where the directory begins; its length, written below, is the position after it
        // less this one.
        const quint64 inicio = m_posicao;
        QByteArray d;
        for (const Entrada& e : std::as_const(m_entradas)) {
            Poe32(d, 0x02014b50);
            Poe16(d, 20);  // made by: MS-DOS attributes, version 2.0
            cabeca(d, e, true);
            Poe16(d, 0);  // comment
            Poe16(d, 0);  // disk
            Poe16(d, 0);  // internal attributes
            Poe32(d, 0);  // external attributes
            // Where the entry's local header starts, counted from the first byte written through
            // this object.
            Poe32(d, e.posicao);
            d += e.nome;
        }
        poe(d);
        QByteArray f;
        // The end record: two disk numbers, the entry count for this disk and for the whole
        // archive (equal, as there is one disk), the directory's size and offset, and an empty
        // comment.
        Poe32(f, 0x06054b50);
        Poe16(f, 0);
        Poe16(f, 0);
        Poe16(f, quint32(m_entradas.size()));
        Poe16(f, quint32(m_entradas.size()));
        Poe32(f, m_posicao - inicio);
        Poe32(f, inicio);
        Poe16(f, 0);
        poe(f);
        // The position alone is not enough: an entry of very repetitive XML may pass the limit
        // before compression and still deflate into a small file, which m_grande catches.
        return m_posicao <= kLimiteZip && !m_grande;
    }

private:
    struct Entrada {
        QByteArray nome;
        quint32 crc = 0;
        quint64 csize = 0;
        quint64 usize = 0;
        quint64 posicao = 0;
    };

    // The fields a local header and a directory entry share: version, flags, method, time
    // (1 January 1980, as the library's entries have it), checksum and sizes (left 0 in a local
    // header: the descriptor after the bytes holds them), the name's length, no extra field.
    static void cabeca(QByteArray& h, const Entrada& e, bool diretorio) {
        Poe16(h, 20);
        // Bit 3 announces that the checksum and sizes come in a descriptor after the data; fecha
        // writes one for each entry.
        Poe16(h, 0x0008);
        Poe16(h, Z_DEFLATED);
        Poe16(h, 0);
        // The DOS date packs years since 1980 from bit 9, the month from bit 5 and the day below:
        // 0, 1 and 1 make 33.
        Poe16(h, (0 << 9) | (1 << 5) | 1);
        Poe32(h, diretorio ? e.crc : 0);
        Poe32(h, diretorio ? e.csize : 0);
        Poe32(h, diretorio ? e.usize : 0);
        Poe16(h, quint32(e.nome.size()));
        Poe16(h, 0);
    }

    // Feeds one piece to deflate and sends on whatever comes out. With Z_FINISH and no input it
    // empties the stream instead.
    void comprime(QByteArrayView bytes, int modo) {
        // zlib's field is not const, but deflate only reads its input.
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_z.avail_in = uInt(bytes.size());
        do {
            // Each turn starts again at the head of the buffer, as the previous turn's bytes were
            // already handed to poe.
            m_z.next_out = reinterpret_cast<Bytef*>(m_saida.data());
            m_z.avail_out = uInt(m_saida.size());
            deflate(&m_z, modo);
            // The part of the buffer that was filled: with 65536 in all and 60000 left over, 5536
            // bytes came out.
            const qsizetype feitos = m_saida.size() - qsizetype(m_z.avail_out);
            m_atual.csize += quint64(feitos);
            // A full buffer may mean that more output is waiting, so the loop goes round again; it
            // ends once the input is used up and room is left.
            poe(QByteArrayView(m_saida.constData(), feitos));
        } while (m_z.avail_out == 0 || m_z.avail_in > 0);
        // Once set it stays set, so one oversized entry makes conclui return false whatever
        // follows.
        if (m_atual.usize > kLimiteZip || m_atual.csize > kLimiteZip)
            m_grande = true;
    }

    // The one way to the destination, so m_posicao matches the bytes handed over. The header and
    // directory offsets depend on that: writing to the destination by another route while the
    // workbook is being made would shift them.
    void poe(QByteArrayView bytes) {
        if (bytes.isEmpty())
            return;
        m_destino.escreve(bytes);
        m_posicao += quint64(bytes.size());
    }

    // Held by reference, so the destination must outlive this object.
    text::GravacaoEmPartes& m_destino;
    z_stream m_z{};
    bool m_aberta = false;
    bool m_grande = false;
    QByteArray m_saida;
    quint64 m_posicao = 0;
    Entrada m_atual;
    QList<Entrada> m_entradas;
};

// Both limits count from 0, and -1 stands for no column or no row. The time is turned to UTC here
// because conclui writes it with a "Z".
PlanilhaXlsx::PlanilhaXlsx(text::GravacaoEmPartes& destino, int ultimaColuna, qint64 ultimaLinha,
                           const QDateTime& criada)
    : m_destino(destino), m_zip(std::make_unique<Zip>(destino)), m_criada(criada.toUTC()) {
    m_zip->entrada("[Content_Types].xml", kTiposConteudo);
    m_zip->entrada("_rels/.rels", kRelacoes);
    m_zip->entrada("xl/_rels/workbook.xml.rels", kRelacoesLivro);
    // This entry stays open while the cells arrive, until conclui closes it.
    m_zip->abre("xl/worksheets/sheet1.xml");
    m_xml = kFolhaInicio;
    // The used range: A1 alone when empty, else from A1 to the last column and row.
    m_xml += "<dimension ref=\"A1";
    // Clamped so that -1 does not wrap round to a huge unsigned number.
    const quint32 coluna = quint32(std::max(ultimaColuna, 0));
    const quint64 linha = quint64(std::max<qint64>(ultimaLinha, 0));
    // Last column 2 and last row 10 give "A1:C11"; both at 0 leave "A1" alone, with no range.
    if (ultimaColuna >= 0 && (coluna > 0 || linha > 0)) {
        m_xml += ':';
        PoeColuna(m_xml, coluna);
        PoeNumero(m_xml, linha + 1);
    }
    m_xml += "\"/>";
    m_xml += kFolhaVistas;
    // One element covers columns 1 to the last, giving them the same width and the number format.
    // With no columns it is left out.
    if (ultimaColuna >= 0) {
        m_xml += "<cols><col min=\"1\" max=\"";
        PoeNumero(m_xml, coluna + 1);
        m_xml += "\" width=\"20.7109375\" style=\"1\" customWidth=\"1\"/></cols>";
    }
}

// Defined here, where Zip is a complete type, as the unique_ptr member needs in order to destroy
// it.
PlanilhaXlsx::~PlanilhaXlsx() = default;

// Reports the destination's state, so a caller can stop making rows once writing has failed, as
// GravaPlanilha's loop does.
bool PlanilhaXlsx::ok() const { return m_destino.ok(); }

// Adds one cell to the buffered block. The value goes in unescaped, so callers must pass plain
// digits or number text; a null value makes a cell with a style and no content.
void PlanilhaXlsx::celula(quint32 linha, quint32 coluna, const char* tipo, QByteArrayView valor) {
    // Rows 0 to 15 are block 0 and row 16 opens block 1. The block is closed first because its
    // rows share one column range, which must not take in the new row.
    if (m_linhasBloco > 0 && linha / 16 != m_numeroBloco)
        fechaBloco();
    if (m_linhasBloco == 0) {
        m_numeroBloco = linha / 16;
        // The first cell of a block starts the range afresh.
        m_primeiraColuna = m_ultimaColuna = coluna;
    }
    // Only the last buffered row is compared, so the cells of a row must come together; going back
    // to an earlier row would open a second one with the same number.
    if (m_linhasBloco == 0 || m_bloco[m_linhasBloco - 1].numero != linha) {
        m_bloco[m_linhasBloco].numero = linha;
        // Clears what an earlier block left in this slot.
        m_bloco[m_linhasBloco].celulas.resize(0);
        ++m_linhasBloco;
    }
    m_primeiraColuna = std::min(m_primeiraColuna, coluna);
    m_ultimaColuna = std::max(m_ultimaColuna, coluna);
    QByteArray& c = m_bloco[m_linhasBloco - 1].celulas;
    c += "<c r=\"";
    PoeColuna(c, coluna);
    // References count from 1: row 0, column 2 is "C1".
    PoeNumero(c, quint64(linha) + 1);
    c += "\" s=\"1\"";
    if (valor.isNull()) {
        c += "/>";
        return;
    }
    // An attribute with its own leading blank, or empty for a number; it must come before the tag
    // is closed.
    c += tipo;
    c += "><v>";
    c += valor;
    c += "</v></c>";
}

void PlanilhaXlsx::numero(quint32 linha, quint32 coluna, double valor) {
    // Sixteen significant digits, "E" before an exponent: printf's "%.16G", in no locale.
    char t[40];
    // The length comes from the returned pointer, as no terminator is written. The upper-casing
    // below turns "1e+20" into "1E+20".
    char* fim = std::to_chars(t, t + sizeof t, valor, std::chars_format::general, 16).ptr;
    for (char* p = t; p < fim; ++p)
        *p = char(std::toupper(static_cast<unsigned char>(*p)));
    celula(linha, coluna, "", QByteArrayView(t, fim - t));
}

void PlanilhaXlsx::texto(quint32 linha, quint32 coluna, const QString& valor) {
    // The text is cut at its first NUL character, before the lookup, so that two texts differing
    // only after it share one entry.
    const qsizetype nulo = valor.indexOf(QChar(0));
    const QString chave = nulo < 0 ? valor : valor.left(nulo);
    // An empty text, or one that begins with NUL, becomes a cell without a value and takes no
    // place in the table.
    if (chave.isEmpty()) {
        celula(linha, coluna, "", {});
        return;
    }
    auto it = m_indices.constFind(chave);
    if (it == m_indices.cend()) {
        // The index is the table's size before the text is appended, so it equals the text's
        // position; the order of these two lines matters.
        it = m_indices.insert(chave, quint32(m_textos.size()));
        m_textos << chave;
    }
    // Counts uses, not distinct texts: "A", "B", "A" get indices 0, 1, 0, with a count of 3 and a
    // unique count of 2.
    ++m_celulasTexto;
    char t[16];
    // t="s" tells the reader that the value is an index into the shared texts.
    celula(linha, coluna, " t=\"s\"", QByteArrayView(t, std::to_chars(t, t + sizeof t, *it).ptr - t));
}

// Moves the block's rows into m_xml. The sheetData element is opened by the first block, so a
// sheet without cells never gets here and conclui writes it empty.
void PlanilhaXlsx::fechaBloco() {
    if (!m_comDados)
        m_xml += "<sheetData>";
    m_comDados = true;
    for (int i = 0; i < m_linhasBloco; ++i) {
        m_xml += "<row r=\"";
        PoeNumero(m_xml, quint64(m_bloco[i].numero) + 1);
        // The same for each row of the block: the widest range among them, counted from 1. Cells
        // in columns 0 to 3 give "1:4", even on a row that has just one of them.
        m_xml += "\" spans=\"";
        PoeNumero(m_xml, m_primeiraColuna + 1);
        m_xml += ':';
        PoeNumero(m_xml, m_ultimaColuna + 1);
        m_xml += "\">";
        m_xml += m_bloco[i].celulas;
        m_xml += "</row>";
    }
    // Only the count is reset; celula clears each row's buffer when it takes the slot again.
    m_linhasBloco = 0;
    despeja(false);
}

// Passes m_xml on once 64 KB are waiting, or at once when `tudo` is set. The bytes go to whichever
// entry is open, so a full flush must come before each fecha or they would be lost to the next
// part.
void PlanilhaXlsx::despeja(bool tudo) {
    if (!tudo && m_xml.size() < kPedaco)
        return;
    m_zip->escreve(m_xml);
    m_xml.resize(0);
}

bool PlanilhaXlsx::conclui(QString* motivo) {
    // The last block has no following row to close it.
    if (m_linhasBloco > 0)
        fechaBloco();
    // The element is written even when there are no cells, closed or empty according to whether a
    // block was ever written.
    m_xml += m_comDados ? QByteArrayLiteral("</sheetData>") : QByteArrayLiteral("<sheetData/>");
    m_xml += kFolhaFim;
    despeja(true);
    m_zip->fecha();
    m_zip->entrada("xl/workbook.xml", kLivro);
    // Possible only now: both counts and the list of texts are complete once the last cell is in.
    m_zip->abre("xl/sharedStrings.xml");
    // Replacing the buffer loses nothing, as the full flush above left it empty.
    m_xml = kTextosInicio;
    m_xml += " count=\"";
    PoeNumero(m_xml, m_celulasTexto);
    m_xml += "\" uniqueCount=\"";
    PoeNumero(m_xml, quint64(m_textos.size()));
    m_xml += "\">";
    for (const QString& t : std::as_const(m_textos)) {
        PoeTexto(m_xml, t.toUtf8());
        // Checked after each text, so the table's XML does not pile up in memory.
        despeja(false);
    }
    m_xml += "</sst>";
    despeja(true);
    m_zip->fecha();
    m_zip->entrada("xl/theme/theme1.xml", kTema);
    m_zip->entrada("xl/styles.xml", kEstilos);
    // T and Z are quoted so that the formatter copies them as they are.
    const QByteArray quando = m_criada.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")).toLatin1();
    // One replace fills both places of %1, so the created and modified times are equal.
    m_zip->entrada("docProps/core.xml", QByteArray(kPropriedades).replace("%1", quando));
    m_zip->entrada("docProps/app.xml", kAplicacao);
    // The failure reported here is the size limit. The destination's own state is for the caller
    // to check, by concluding it afterwards as GravaPlanilha does.
    if (!m_zip->conclui()) {
        // The message has no final stop, since GravaPlanilha adds its own sentence after it.
        if (motivo)
            *motivo = QStringLiteral("a planilha passa dos 4 GB que o arquivo comporta");
        return false;
    }
    return true;
}

} // namespace ferramentas

// Writes pictures as C++ arrays of ARGB32 pixels, as Qt decodes their PNGs, so
// the program holds them ready instead of decoding PNG at start-up.
//
//   pixelsource OUTPUT.cpp PICTURE.png...
//
// A picture named "name@2x.png" is the one for screens of two pixels to the logical one.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

// The output file is opened only after every picture has been decoded and turned into text, so an
// unreadable picture ends the run with status 1 and leaves an earlier output as it was.
int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: pixelsource OUTPUT.cpp PICTURE.png...\n");
        return 2;
    }
    QString arrays;
    QString table;
    QTextStream out(&arrays);
    QTextStream entries(&table);
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        QImageReader reader(path, "png");
        // A failed read gives a null image, which stays null through the conversion, so one check
        // below covers both steps. The fixed format makes each pixel one 32-bit value, which the
        // quint32 row pointer relies on.
        const QImage picture = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (picture.isNull()) {
            std::fprintf(stderr, "pixelsource: %s: %s\n", argv[i],
                         qPrintable(reader.errorString()));
            return 1;
        }
        QString name = QFileInfo(path).completeBaseName();
        int ratio = 1;
        if (name.endsWith(QLatin1String("@2x"))) {
            name.chop(3);
            ratio = 2;
        }
        const QString array = QStringLiteral("pixels%1").arg(i - 2);
        out << "alignas(16) const quint32 " << array << "[] = {";
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                out << (x % 8 == 0 ? "\n    " : " ") << "0x" << QString::number(line[x], 16) << ",";
        }
        out << "\n};\n\n";
        entries << "    {\"" << name << "\", " << ratio << ", " << picture.width() << ", "
                << picture.height() << ", " << array << "},\n";
    }

    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "pixelsource: %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    QTextStream source(&file);
    source << "// Made by resources/tools/pixelsource.cpp from resources/pictures.\n"
              "#include \"platform/vcl/designpixels.h\"\n\n"
              "namespace platform {\n\nnamespace {\n\n"
           << arrays << "const DesignPixels kPictures[] = {\n"
           << table
           << "};\n\n} // namespace\n\n"
              "std::span<const DesignPixels> designPixels()\n{\n    return kPictures;\n}\n\n"
              "} // namespace platform\n";
    // Text still in the stream's buffer has to reach the file before its error state is read, or a
    // failed last write would return 0.
    source.flush();
    return file.error() == QFile::NoError ? 0 : 1;
}

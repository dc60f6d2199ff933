/*
 * Builds GL programs from sources joined out of four parts and translates line numbers in compile
 * errors back to the part they came from. Build compiles both stages through Compile, which joins
 * the text with Join and, on failure, sends the driver's log through MapLog, MapLine and Place.
 * Join and Place have to agree on the order of the parts and on how their lines are counted, or
 * errors would point at the wrong place. A program that Build returns belongs to the caller.
 */
#include "engine/render/gl/ShaderCompiler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <regex>

namespace engine {
namespace {

/// Lines in `text`, a last line without its line break counted too.
int LineCount(std::string_view text) {
    const auto breaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // Counts what AppendLines produces: "a\nb" and "a\nb\n" both give 2, and empty text gives 0.
    return text.empty() || text.back() == '\n' ? breaks : breaks + 1;
}

/// Appends `text` so that it ends a line, whatever its last character.
void AppendLines(std::string& out, std::string_view text) {
    out.append(text);
    // Empty text adds no line break, so an empty variant does not shift the lines of the parts
    // after it.
    if (!text.empty() && text.back() != '\n') {
        out.push_back('\n');
    }
}

/// A log as one string, without the line breaks and spaces drivers leave at its end.
std::string Trimmed(std::string log) {
    // The null characters come from the callers, whose buffers include room for the terminator the
    // GL writes.
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ' || log.back() == '\0')) {
        log.pop_back();
    }
    return log;
}

}  // namespace

ShaderCompiler::ShaderCompiler(const ShaderFile& prelude, const ShaderFile& shared)
    : prelude_(prelude), shared_(shared) {
}

std::string ShaderCompiler::Join(const ShaderFile& stage, const ShaderFile& variant) const {
    std::string text;
    text.reserve(prelude_.text.size() + variant.text.size() + shared_.text.size() +
                 stage.text.size() + 3);
    // The variant goes ahead of the shared part and the stage so that its defines take effect in
    // both. Place walks the parts in this same order.
    AppendLines(text, prelude_.text);
    AppendLines(text, variant.text);
    AppendLines(text, shared_.text);
    AppendLines(text, stage.text);
    return text;
}

std::string ShaderCompiler::Place(int line, const ShaderFile& stage,
                                  const ShaderFile& variant) const {
    int first = 1;  // the joined text's line number of the part's line 1
    for (const ShaderFile* part : {&prelude_, &variant, &shared_, &stage}) {
        const int count = LineCount(part->text);
        if (line >= first && line < first + count) {
            return std::string(part->path) + ":" + std::to_string(line - first + 1);
        }
        first += count;
    }
    return {};
}

std::string ShaderCompiler::MapLine(const std::string& line, const ShaderFile& stage,
                                    const ShaderFile& variant) const {
    // Each form: where the line number is, where the column is (0: none), what precedes the
    // position and what follows it.
    struct Form {
        std::regex pattern;
        int line;
        int column;
        int before;
        int after;
    };
    // Static, so the patterns are compiled once and not for each log line. The empty group at the
    // start of the first two gives `before` a group to name where nothing precedes the position.
    static const std::array<Form, 3> forms{{
        {std::regex(R"(^()\d+:(\d+)\((\d+)\): (.*)$)"), 2, 3, 1, 4},  // Mesa
        {std::regex(R"(^()\d+\((\d+)\) : (.*)$)"), 2, 0, 1, 3},       // NVIDIA
        {std::regex(R"(^((?:ERROR|WARNING): )\d+:(\d+): (.*)$)"), 2, 0, 1, 3},
    }};
    for (const Form& form : forms) {
        std::smatch m;
        if (!std::regex_match(line, m, form.pattern)) {
            continue;
        }
        const std::string number = m[form.line].str();
        int lineNumber = 0;
        // A number too large for an int leaves lineNumber at 0, which Place does not find, so the
        // log line is returned unchanged.
        std::from_chars(number.data(), number.data() + number.size(), lineNumber);
        const std::string at = Place(lineNumber, stage, variant);
        if (at.empty()) {
            return line;
        }
        return m[form.before].str() + at +
               (form.column != 0 ? ":" + m[form.column].str() : std::string()) + ": " +
               m[form.after].str();
    }
    return line;
}

std::string ShaderCompiler::MapLog(std::string_view log, const ShaderFile& stage,
                                   const ShaderFile& variant) const {
    std::string out;
    std::size_t start = 0;
    while (start < log.size()) {
        // Without a further line break find gives npos, which is cut down to the log's length so
        // that the last line is still mapped. A line break is added back just where the log had
        // one.
        const std::size_t end = std::min(log.find('\n', start), log.size());
        out += MapLine(std::string(log.substr(start, end - start)), stage, variant);
        if (end < log.size()) {
            out.push_back('\n');
        }
        start = end + 1;
    }
    return out;
}

Result<GLuint> ShaderCompiler::Compile(GLenum kind, const ShaderFile& stage,
                                       const ShaderFile& variant) const {
    const std::string text = Join(stage, variant);
    const char* source = text.c_str();
    const GLuint shader = glCreateShader(kind);
    // The null length array tells the GL that the source ends at its null character.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminator and can be 0 when there is no log; one
        // character is kept even then, and Trimmed removes it.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        // The log has to be read before this, since it goes with the shader.
        glDeleteShader(shader);
        return Error("a shader does not compile: " +
                     MapLog(Trimmed(std::move(log)), stage, variant));
    }
    return shader;
}

Result<GLuint> ShaderCompiler::Build(const ShaderFile& vertex, const ShaderFile& fragment,
                                     const ShaderFile& variant) const {
    const Result<GLuint> compiledVertex = Compile(GL_VERTEX_SHADER, vertex, variant);
    if (!compiledVertex) {
        return Error(compiledVertex.Error());
    }
    const GLuint vs = compiledVertex.Value();
    const Result<GLuint> compiledFragment = Compile(GL_FRAGMENT_SHADER, fragment, variant);
    if (!compiledFragment) {
        // No program holds the vertex shader yet, so it has to be deleted here or it would leak.
        glDeleteShader(vs);
        return Error(compiledFragment.Error());
    }
    const GLuint fs = compiledFragment.Value();
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader just marks it; the GL frees it when the program goes, so the
    // caller has nothing but the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        // A link error concerns both stages together, so the message names both files and the log
        // is passed on without mapping its lines.
        return Error("a shader program does not link (" + std::string(vertex.path) + ", " +
                     std::string(fragment.path) + "): " + Trimmed(std::move(log)));
    }
    return program;
}

}  // namespace engine

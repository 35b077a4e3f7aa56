/*
 * Turns a parsed script into a Media::Timeline, or into an error with the line it happened on.
 * Each statement is evaluated in order; a function call looks its name up in a table, binds its
 * arguments to typed parameters and runs a handler that returns a new clip. A clip stays a source
 * or a Join as long as it takes steps, and becomes an index into a shared node list once a rate,
 * resize, letterbox or stack is applied. The last clip made is the result: plain segments, a
 * joined show, or a graph cut down to what that clip uses. Failures travel as a thrown Fault and
 * leave as an empty optional.
 */
#include "scripts/scriptinterpreter.h"

#include "scripts/scriptnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <unordered_map>

namespace Script {

namespace {

namespace N = ScriptName;
using Media::GraphNode;
using Media::Segment;

// Gives the free functions and classes here a tr() of their own. The string in the macro is the
// translation context, so changing it would cut the messages off from their existing translations.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(ScriptInterpreter)
};

// The names of arguments that scripts give by position; a hand-written script may name them as well.
constexpr QLatin1StringView ClipArg{"clip"};
constexpr QLatin1StringView NextArg{"next"};
constexpr QLatin1StringView LocationArg{"location"};
constexpr QLatin1StringView LeftArg{"left"};
constexpr QLatin1StringView TopArg{"top"};
constexpr QLatin1StringView RightArg{"right"};
constexpr QLatin1StringView BottomArg{"bottom"};
constexpr QLatin1StringView DegreesArg{"degrees"};
constexpr QLatin1StringView IdArg{"id"};
constexpr QLatin1StringView PictureArg{"picture"};
constexpr QLatin1StringView FactorArg{"factor"};
// The largest value that fits in 0xRRGGBB, 16777215. It lies well below the 2e9 limit that
// hasType() puts on whole numbers, so each colour in range can be written in a script.
constexpr int LargestColour = 0xFFFFFF;
// Locations that say how they are opened ("DVDISO://", "DS:\\"), which no folder is put before.
constexpr QLatin1StringView SchemeMark{"://"};
// Compared with regard to case and at the start of the location only, while "://" counts wherever
// it stands in it.
constexpr QLatin1StringView DirectShowMark{"DS:"};

// An error on a statement's line. Every check deep inside a call throws it, and interpret() is the one place that
// catches it, so that no helper has to pass a failure back by hand.
struct Fault
{
    // 0 stands for no particular line; ScriptError::text() then leaves the line out.
    int line = 0;
    QString message;
};

// The joined whole: what Join makes and what methods on a Join change.
struct Show
{
    QList<Segment> segments;
    // One entry fewer than segments: transitions[i] leads from segments[i] to segments[i + 1].
    // join() keeps this by appending one of each.
    QList<Media::Transition> transitions;
    QList<Media::PictureStep> picture;
    QList<Media::SoundStep> sound;
    std::optional<Media::AddedAudio> addedAudio;

    // True once a step or added audio applies to the joined whole. join() asks this, because a
    // source appended later would fall under steps that were given before it was there.
    bool hasWholeSteps() const { return !picture.isEmpty() || !sound.isEmpty() || addedAudio; }
};

// A clip is a source with its steps, a Join, or a node of the graph. Clips never change: a method makes a new one.
struct Clip
{
    enum class Kind { Source, Show, Node };
    Kind kind = Kind::Source;
    // Of the next three fields, kind says which one counts: segment for Source, show for Show,
    // node for Node. The others keep their defaults.
    Segment segment;
    Show show;
    // An index into Interpreter::m_nodes, or -1 for a clip that is not in the graph.
    int node = -1;
};
using ClipPtr = std::shared_ptr<const Clip>;

// The result of evaluating an expression. The type says which field holds it. None is what Output
// gives; it matches no parameter type in hasType() and cannot be assigned, so it is of use only as
// a statement of its own.
struct Value
{
    enum class Type { None, Number, String, Boolean, Clip };
    Type type = Type::None;
    double number = 0.0;
    QString text;
    bool boolean = false;
    ClipPtr clip;
};

// What an argument must be. Integer is a number without a fraction.
enum class Type { Number, Integer, String, Boolean, Clip };

struct Parameter
{
    QLatin1StringView name;
    Type type;
    bool required = false;
};

// A positional receiver or first argument of a function that takes a clip.
constexpr Parameter ClipParameter{ClipArg, Type::Clip, true};

QString typeName(Type type)
{
    switch (type) {
    case Type::Number:
        return Messages::tr("a number");
    case Type::Integer:
        return Messages::tr("a whole number");
    case Type::String:
        return Messages::tr("a string");
    case Type::Boolean:
        return Messages::tr("true or false");
    case Type::Clip:
        return Messages::tr("a clip");
    }
    return {};
}

bool hasType(const Value &value, Type type)
{
    switch (type) {
    case Type::Number:
        return value.type == Value::Type::Number;
    case Type::Integer:
        // 2.0 passes and 2.5 does not. The bound keeps the value within an int (at most
        // 2147483647), so that Bound::integer() can cast without overflow. Infinity fails the
        // bound, and NaN fails the comparison with its own truncation.
        return value.type == Value::Type::Number && value.number == std::trunc(value.number)
               && std::abs(value.number) < 2e9;
    case Type::String:
        return value.type == Value::Type::String;
    case Type::Boolean:
        return value.type == Value::Type::Boolean;
    case Type::Clip:
        return value.type == Value::Type::Clip;
    }
    return false;
}

// The arguments of one call, each bound to its parameter and of its type.
class Bound
{
public:
    // Keeps a view of the parameters, not a copy, so they must outlive this object. The ones
    // passed in belong to the static table of functions(). One empty slot is made per parameter,
    // and an empty slot means "not given".
    Bound(QLatin1StringView function, std::span<const Parameter> parameters, int line)
        : m_function(function), m_parameters(parameters), m_values(parameters.size()), m_line(line)
    {}

    // Puts a value in the slot of its name, or in the slot of its position if it has no name. In
    // call() the position counts named arguments too: in Crop(c, top=4, 8, ...) the 8 is at
    // position 2, which is "top" again, and fails as given twice. Any misfit throws, so a filled
    // slot always has the type its parameter asks for.
    void bind(const QString &name, Value value, size_t position)
    {
        size_t index = position;
        if (!name.isEmpty()) {
            index = indexOf(name);
            // indexOf() gives the number of parameters for a name it does not find.
            if (index == m_parameters.size())
                fail(Messages::tr("%1 has no argument \"%2\"").arg(m_function, name));
        } else if (index >= m_parameters.size()) {
            fail(Messages::tr("%1 takes at most %n argument(s)", nullptr, int(m_parameters.size())).arg(m_function));
        }
        const Parameter &parameter = m_parameters[index];
        if (m_values[index])
            fail(Messages::tr("%1 is given \"%2\" twice").arg(m_function, parameter.name));
        if (!hasType(value, parameter.type))
            fail(Messages::tr("\"%1\" of %2 must be %3").arg(parameter.name, m_function, typeName(parameter.type)));
        m_values[index] = std::move(value);
    }

    // To be called after the last bind() and before a handler runs: handlers read required
    // arguments without asking has() first.
    void checkRequired() const
    {
        for (size_t i = 0; i < m_parameters.size(); ++i) {
            if (m_parameters[i].required && !m_values[i])
                fail(Messages::tr("%1 needs \"%2\"").arg(m_function, m_parameters[i].name));
        }
    }

    // The name must be one of this function's parameters. An unknown name would give an index one
    // past the last slot, which is not checked here.
    bool has(QLatin1StringView name) const { return bool(m_values[indexOf(name)]); }
    // The argument must have been given: an empty slot is dereferenced here. Use it for required
    // arguments or after has(); the typed getters below do the latter and return their fallback
    // otherwise.
    const Value &value(QLatin1StringView name) const { return *m_values[indexOf(name)]; }
    double number(QLatin1StringView name, double fallback = 0.0) const
    {
        return has(name) ? value(name).number : fallback;
    }
    int integer(QLatin1StringView name, int fallback = 0) const
    {
        return has(name) ? int(value(name).number) : fallback;
    }
    bool boolean(QLatin1StringView name, bool fallback = false) const
    {
        return has(name) ? value(name).boolean : fallback;
    }
    QString text(QLatin1StringView name, const QString &fallback = {}) const
    {
        return has(name) ? value(name).text : fallback;
    }
    // Reads without a fallback, so the parameter must be a required one, as "clip" and "next" are
    // in the table.
    ClipPtr clip(QLatin1StringView name = ClipParameter.name) const { return value(name).clip; }

    const QString &function() const { return m_function; }
    int line() const { return m_line; }
    // Throws on the line of the call. Being noreturn, it may end a function or a switch case that
    // would otherwise need a return or break.
    [[noreturn]] void fail(const QString &message) const { throw Fault{m_line, message}; }

private:
    // A name read from the script, or one of our own constants.
    size_t indexOf(QStringView name) const
    {
        const auto found = std::find_if(m_parameters.begin(), m_parameters.end(),
                                        [&](const Parameter &parameter) { return sameName(parameter.name, name); });
        return size_t(found - m_parameters.begin());
    }
    // Converts our Latin-1 constant for the overload above. The temporary string lives until that
    // call returns, which is as long as the view of it is needed.
    size_t indexOf(QLatin1StringView name) const { return indexOf(QStringView(QString(name))); }

    QString m_function;
    std::span<const Parameter> m_parameters;
    std::vector<std::optional<Value>> m_values;
    int m_line;
};

// The index of a word among an enum's words, as its value.
template <typename Enum, size_t Count>
Enum wordValue(const Bound &call, QLatin1StringView argument, const QLatin1StringView (&words)[Count], Enum fallback)
{
    if (!call.has(argument))
        return fallback;
    const QString word = call.text(argument);
    for (size_t i = 0; i < Count; ++i) {
        if (sameName(words[i], word))
            return Enum(i);
    }
    call.fail(Messages::tr("\"%1\" is no %2 that %3 knows").arg(word, argument, call.function()));
}

// A file named in the script, relative to the script's folder; locations with a scheme stay as they are.
QString resolvedPath(const QString &path, const QString &folder)
{
    // With the folder "/films", "a.avi" becomes "/films/a.avi" and "../a.avi" becomes "/a.avi". An
    // empty path stays empty, so that an argument left out does not turn into the folder itself.
    // The folder is empty when the script has no path, and relative names then stay relative.
    if (path.isEmpty() || folder.isEmpty() || path.contains(SchemeMark) || path.startsWith(DirectShowMark)
        || !QDir::isRelativePath(path))
        return path;
    return QDir::cleanPath(QDir(folder).filePath(path));
}

unsigned colourValue(const Bound &call, QLatin1StringView argument, unsigned fallback)
{
    // The fallback goes through int and the same range check as a given value, so a default
    // outside 0 to 0xFFFFFF would fail as well.
    const int value = call.integer(argument, int(fallback));
    if (value < 0 || value > LargestColour)
        call.fail(Messages::tr("\"%1\" of %2 is a colour 0xRRGGBB").arg(argument, call.function()));
    return unsigned(value);
}

// Chorus, flanger and echo share their gains, delay and decay.
template <typename Step>
Step delayedCopy(const Bound &call)
{
    // A fresh Step carries its own defaults, and each is passed as the fallback. Arguments left
    // out therefore keep the values of that effect, not values common to the three.
    Step step;
    step.gainIn = call.integer(ScriptName::GainIn, step.gainIn);
    step.gainOut = call.integer(ScriptName::GainOut, step.gainOut);
    step.delay = call.integer(ScriptName::Delay, step.delay);
    step.decay = call.integer(ScriptName::Decay, step.decay);
    return step;
}

class Interpreter;
using Handler = Value (Interpreter::*)(const Bound &);

// One row of the table in functions(). The order of the parameters is the order in which a script
// gives them by position, so inserting one in the middle changes the meaning of existing scripts;
// adding it at the end does not.
struct Function
{
    QLatin1StringView name;
    std::vector<Parameter> parameters;
    // Null for a function with openNamed, which call() passes to callDiscOptions() before it would
    // use the handler.
    Handler handler;
    bool openNamed = false; // takes any further named argument as a string (DiscOptions)
};

class Interpreter
{
public:
    explicit Interpreter(const QString &scriptPath)
        : m_scriptPath(scriptPath), m_folder(scriptPath.isEmpty() ? QString() : QFileInfo(scriptPath).absolutePath())
    {}

    Media::Timeline run(const Program &program);

private:
    static const std::vector<Function> &functions();

    Value evaluate(const Expression &expression, int line);
    Value call(const Expression &expression, int line);
    Value callDiscOptions(const Function &function, const Expression &expression, int line);

    static Value clipValue(Clip clip)
    {
        Value v;
        v.type = Value::Type::Clip;
        // Every clip a script can hold is made here, as a shared pointer to const. Variables and
        // later clips can thus share it without seeing each other's changes.
        v.clip = std::make_shared<const Clip>(std::move(clip));
        return v;
    }

    // A clip's steps go to its segment, or to the whole of a Join; a graph node takes none.
    template <typename ToSegment, typename ToShow>
    Value changed(const Bound &call, ToSegment toSegment, ToShow toShow);
    Value withPicture(const Bound &call, const Media::PictureStep &step);
    Value withSound(const Bound &call, const Media::SoundStep &step);
    Value withAddedAudio(const Bound &call, const Media::AddedAudio &audio);

    // Returns the node that stands for a clip, adding a source to the graph on first use. It can
    // change m_nodes, so it has to run before the node that uses the result is appended.
    int nodeOf(const ClipPtr &clip, const Bound &call);
    Value addNode(GraphNode node, const Bound &call);
    Media::Timeline graphTimeline(int output) const;

    Value output(const Bound &call);
    Value source(const Bound &call);
    Value crop(const Bound &call);
    Value turn(const Bound &call);
    Value mirror(const Bound &call);
    Value colour(const Bound &call);
    Value effect(const Bound &call);
    Value watermark(const Bound &call);
    Value subtitle(const Bound &call);
    Value addAudio(const Bound &call);
    Value fadeAudio(const Bound &call);
    Value normalize(const Bound &call);
    Value bandpass(const Bound &call);
    Value chorus(const Bound &call);
    Value flanger(const Bound &call);
    Value echo(const Bound &call);
    Value speed(const Bound &call);
    Value join(const Bound &call);
    Value convertFps(const Bound &call);
    Value lanczosResize(const Bound &call);
    Value swScale(const Bound &call);
    Value resize(const Bound &call, bool sharp);
    Value letterbox(const Bound &call);
    Value stackHorizontal(const Bound &call);
    Value stackVertical(const Bound &call);
    Value stack(const Bound &call, GraphNode::Op op);

    QString m_scriptPath;
    QString m_folder;
    QHash<QString, Value> m_variables; // by lower-case name
    // Empty until Output is called. It is read after the last statement has run, so Output may
    // stand before or after the clips.
    std::optional<Media::OutputFormat> m_format;
    // Grows only at its end while the script runs. Clips hold indices into it, which would point
    // to other nodes if one were removed or moved.
    QList<GraphNode> m_nodes;
    // The segments of the graph's source nodes; GraphNode::segment is the index into this list
    // until graphTimeline() renumbers it.
    QList<Segment> m_graphSources;
    // A source clip enters the graph once. The key holds the clip, so that no later clip can take its address.
    std::unordered_map<ClipPtr, int> m_sourceNodes;
};

const std::vector<Function> &Interpreter::functions()
{
    const auto integer = [](QLatin1StringView name, bool required = false) {
        return Parameter{name, Type::Integer, required};
    };
    const auto number = [](QLatin1StringView name, bool required = false) {
        return Parameter{name, Type::Number, required};
    };
    const auto string = [](QLatin1StringView name, bool required = false) {
        return Parameter{name, Type::String, required};
    };
    const auto boolean = [](QLatin1StringView name) { return Parameter{name, Type::Boolean, false}; };
    const Parameter clip = ClipParameter;
    const Parameter second{NextArg, Type::Clip, true};
    const Parameter width = integer(N::Width, true);
    const Parameter height = integer(N::Height, true);
    const Parameter gainIn = integer(N::GainIn), gainOut = integer(N::GainOut), delay = integer(N::Delay),
                    decay = integer(N::Decay);

    // Built on the first call and kept for the life of the program, which the parameter views held
    // by Bound depend on. A handler may read just the names listed in its own row, so a new
    // argument needs an entry here as well as its use in the handler.
    static const std::vector<Function> table{
        {N::Output,
         {width, height, number(N::Rate, true), integer(N::Channels, true), integer(N::SampleRate, true),
          integer(N::Bits, true), boolean(N::AudioOnly)},
         &Interpreter::output},
        {N::Source,
         {string(LocationArg, true), string(N::Type), number(N::Start), number(N::Length), integer(N::SeekMode),
          integer(N::AudioTrack), number(N::Ratio), integer(N::Zoom)},
         &Interpreter::source},
        {N::DiscOptions, {clip}, nullptr, true},
        {N::Crop, {clip, integer(LeftArg, true), integer(TopArg, true), width, height}, &Interpreter::crop},
        {N::Turn, {clip, number(DegreesArg, true)}, &Interpreter::turn},
        {N::Mirror, {clip, boolean(N::LeftRight), boolean(N::TopBottom)}, &Interpreter::mirror},
        {N::Colour, {clip, integer(N::Brightness), integer(N::Contrast), integer(N::Saturation)}, &Interpreter::colour},
        {N::Effect, {clip, integer(IdArg, true)}, &Interpreter::effect},
        {N::Watermark, {clip, string(PictureArg, true)}, &Interpreter::watermark},
        {N::Subtitle,
         {clip, string(N::File), integer(N::Stream), string(N::Font), integer(N::Size), integer(N::FontColour),
          integer(N::FrameColour), integer(N::FrameSize), integer(N::Transparency), integer(N::LineMargin),
          boolean(N::Bold), boolean(N::Italic), number(N::Position)},
         &Interpreter::subtitle},
        {N::AddAudio, {clip, string(N::File, true), boolean(N::Loop)}, &Interpreter::addAudio},
        {N::FadeAudio, {clip, number(N::In), number(N::Out)}, &Interpreter::fadeAudio},
        {N::Normalize, {clip, integer(N::Level)}, &Interpreter::normalize},
        {N::Bandpass, {clip, integer(N::Type), integer(N::Frequency), integer(N::Steepness)}, &Interpreter::bandpass},
        {N::Chorus, {clip, gainIn, gainOut, delay, decay}, &Interpreter::chorus},
        {N::Flanger, {clip, gainIn, gainOut, delay, decay, integer(N::SweepSpeed)}, &Interpreter::flanger},
        {N::Echo, {clip, gainIn, gainOut, delay, decay}, &Interpreter::echo},
        {N::Speed, {clip, integer(FactorArg, true)}, &Interpreter::speed},
        {N::Join,
         {clip, second, string(N::TransitionArg), string(N::DirectionArg), string(N::WipeArg), string(N::IncomingArg),
          string(N::OutgoingArg), number(N::Length), boolean(N::Overlap)},
         &Interpreter::join},
        {N::ConvertFps, {clip, number(N::Rate, true)}, &Interpreter::convertFps},
        {N::LanczosResize, {clip, width, height}, &Interpreter::lanczosResize},
        {N::SwScale, {clip, width, height}, &Interpreter::swScale},
        {N::Letterbox,
         {clip, integer(TopArg, true), integer(BottomArg, true), integer(LeftArg), integer(RightArg)},
         &Interpreter::letterbox},
        {N::StackHorizontal, {clip, second}, &Interpreter::stackHorizontal},
        {N::StackVertical, {clip, second}, &Interpreter::stackVertical},
    };
    return table;
}

// Runs the statements in order and builds the timeline from the last one that gave a clip, whether
// or not it was assigned. A statement without a clip, such as Output, does not replace it.
Media::Timeline Interpreter::run(const Program &program)
{
    ClipPtr last;
    int lastLine = 0;
    for (const Statement &statement : program.statements) {
        Value value = evaluate(statement.value, statement.line);
        if (value.type == Value::Type::Clip) {
            // Taken before the value is moved into the variable below, which would leave this
            // pointer empty.
            last = value.clip;
            lastLine = statement.line;
        }
        if (!statement.target.isEmpty()) {
            // For example x = Output(...). The text of the expression is the name of the function
            // here.
            if (value.type == Value::Type::None)
                throw Fault{statement.line, Messages::tr("%1 gives no value to assign").arg(statement.value.text)};
            m_variables[statement.target.toLower()] = std::move(value);
        }
    }
    // No statement has set lastLine in this case, so it is 0 and the error stands for the whole
    // script.
    if (!last)
        throw Fault{lastLine, Messages::tr("the script makes no clip")};

    // A graph carries its sources, nodes and format by itself, so graphTimeline() fills in the
    // whole timeline.
    if (last->kind == Clip::Kind::Node)
        return graphTimeline(last->node);
    Media::Timeline timeline;
    if (last->kind == Clip::Kind::Source) {
        timeline.segments = {last->segment};
    } else {
        const Show &show = last->show;
        timeline.segments = show.segments;
        timeline.transitions = show.transitions;
        timeline.picture = show.picture;
        timeline.sound = show.sound;
        timeline.addedAudio = show.addedAudio;
    }
    // Without an Output in the script, the format has the defaults of OutputFormat.
    timeline.format = m_format.value_or(Media::OutputFormat{});
    return timeline;
}

Value Interpreter::evaluate(const Expression &expression, int line)
{
    Value value;
    switch (expression.kind) {
    case Expression::Kind::Number:
        value.type = Value::Type::Number;
        value.number = expression.number;
        return value;
    case Expression::Kind::String:
        value.type = Value::Type::String;
        value.text = expression.text;
        return value;
    case Expression::Kind::Boolean:
        value.type = Value::Type::Boolean;
        value.boolean = expression.boolean;
        return value;
    case Expression::Kind::Name: {
        // Looked up in lower case, as run() stores it, so that Clip1 and clip1 are one variable. A
        // name is known only after its statement is done: x = Turn(x, 90) needs an earlier x.
        const auto found = m_variables.constFind(expression.text.toLower());
        if (found == m_variables.cend())
            throw Fault{line, Messages::tr("\"%1\" is used before it is assigned").arg(expression.text)};
        return *found;
    }
    case Expression::Kind::Call:
        return call(expression, line);
    }
    return value;
}

// Evaluates the arguments in the order they are written, nested calls first, and binds each one
// before the next is evaluated. The first mistake from the left is therefore the one reported.
// When the handler runs, every required argument is there and every given one has its type.
Value Interpreter::call(const Expression &expression, int line)
{
    const auto &table = functions();
    const auto function =
        std::find_if(table.begin(), table.end(), [&](const Function &f) { return sameName(f.name, expression.text); });
    if (function == table.end())
        throw Fault{line, Messages::tr("there is no function \"%1\"").arg(expression.text)};
    // Must come before the ordinary path: this function has no handler, and its extra names would
    // be refused by bind().
    if (function->openNamed)
        return callDiscOptions(*function, expression, line);

    Bound bound(function->name, function->parameters, line);
    size_t position = 0;
    for (const Argument &argument : expression.arguments)
        bound.bind(argument.name, evaluate(argument.value, line), position++);
    bound.checkRequired();
    return (this->*function->handler)(bound);
}

// DiscOptions(clip, name="value", ...): the names are the reader's, not ours, and are kept in lower case, as the
// reader names them, since names compare without regard to case.
Value Interpreter::callDiscOptions(const Function &function, const Expression &expression, int line)
{
    Bound bound(function.name, function.parameters, line);
    QMap<QString, QString> options;
    // Counts arguments without a name only, unlike in call(), since the named ones are options and
    // take no slot.
    size_t position = 0;
    for (const Argument &argument : expression.arguments) {
        Value value = evaluate(argument.value, line);
        // The clip has to come by position. Written as clip=..., it would be taken for an option
        // and fail for not being a string.
        if (argument.name.isEmpty()) {
            bound.bind({}, std::move(value), position++);
            continue;
        }
        if (value.type != Value::Type::String)
            bound.fail(
                Messages::tr("\"%1\" of %2 must be %3").arg(argument.name, function.name, typeName(Type::String)));
        const QString name = argument.name.toLower();
        if (options.contains(name))
            bound.fail(Messages::tr("%1 is given \"%2\" twice").arg(function.name, argument.name));
        options.insert(name, value.text);
    }
    bound.checkRequired();
    const ClipPtr clip = bound.clip();
    // Options are kept in a segment, and a Join or a graph node has no single segment of its own
    // to put them in.
    if (clip->kind != Clip::Kind::Source)
        bound.fail(Messages::tr("%1 belongs to a source").arg(function.name));
    Clip changed = *clip;
    // Merges into what the clip has already: after two calls, a name given in both has the later
    // value, and names given once remain.
    changed.segment.discOptions.insert(options);
    return clipValue(std::move(changed));
}

// Changes a copy of the clip: its segment, or the whole of a Join; a graph node takes no such step.
template <typename ToSegment, typename ToShow>
Value Interpreter::changed(const Bound &call, ToSegment toSegment, ToShow toShow)
{
    // A copy, because the original may still be held by a variable. After b = Turn(a, 90), a is as
    // it was.
    Clip clip = *call.clip();
    if (clip.kind == Clip::Kind::Node)
        call.fail(Messages::tr("%1 cannot follow a frame rate, resize, letterbox, stack or crop of a view")
                      .arg(call.function()));
    if (clip.kind == Clip::Kind::Source)
        toSegment(clip.segment);
    else
        toShow(clip.show);
    return clipValue(std::move(clip));
}

Value Interpreter::withPicture(const Bound &call, const Media::PictureStep &step)
{
    // Steps are appended, so they stand in the order the script applies them: Turn(Crop(c, ...),
    // 90) lists the crop first.
    return changed(
        call, [&](Segment &segment) { segment.picture.append(step); }, [&](Show &show) { show.picture.append(step); });
}

Value Interpreter::withSound(const Bound &call, const Media::SoundStep &step)
{
    return changed(
        call, [&](Segment &segment) { segment.sound.append(step); }, [&](Show &show) { show.sound.append(step); });
}

Value Interpreter::withAddedAudio(const Bound &call, const Media::AddedAudio &audio)
{
    // Set, not appended: a second AddAudio on the same source or Join replaces the first. On a
    // Join it applies to the whole and leaves the audio added to its segments alone.
    return changed(
        call, [&](Segment &segment) { segment.addedAudio = audio; }, [&](Show &show) { show.addedAudio = audio; });
}

Value Interpreter::output(const Bound &call)
{
    // A script has one format. Taking a second would silently change what the first one asked for.
    if (m_format)
        call.fail(Messages::tr("%1 is given twice").arg(call.function()));
    Media::OutputFormat format;
    format.width = call.integer(N::Width);
    format.height = call.integer(N::Height);
    format.frameRate = call.number(N::Rate);
    format.channels = call.integer(N::Channels);
    format.sampleRate = call.integer(N::SampleRate);
    format.bitsPerSample = call.integer(N::Bits);
    format.audioOnly = call.boolean(N::AudioOnly);
    m_format = format;
    return {};
}

Value Interpreter::source(const Bound &call)
{
    Segment segment;
    segment.location = resolvedPath(call.text(LocationArg), m_folder);
    // The words stand for values 0, 1 and 2 of Segment::Kind, in this order; wordValue() relies on
    // that.
    segment.kind = wordValue(call, N::Type, {N::TypeVideo, N::TypeAudio, N::TypeImage}, Segment::Kind::Video);
    segment.start = call.number(N::Start);
    segment.length = call.number(N::Length);
    // The length is 0 when it is not given, which is refused for a picture but accepted for the
    // other kinds.
    if (segment.kind == Segment::Kind::Picture && segment.length <= 0)
        call.fail(Messages::tr("a picture source needs a length"));
    const int seek = call.integer(N::SeekMode, int(Segment::Seek::Frames));
    // Checked before the cast below, so that no number without an enumerator gets into the
    // segment. A missing argument takes Frames and passes.
    if (seek != int(Segment::Seek::Frames) && seek != int(Segment::Seek::Timestamp))
        call.fail(Messages::tr("%1 of %2 is 1 or 3").arg(N::SeekMode, call.function()));
    segment.seek = Segment::Seek(seek);
    segment.audioTrack = call.integer(N::AudioTrack, Segment::DefaultTrack);
    segment.displayRatio = call.number(N::Ratio);
    const int zoom = call.integer(N::Zoom, int(Media::Zoom::Letterbox));
    if (zoom < int(Media::Zoom::Letterbox) || zoom > int(Media::Zoom::FillFrame))
        call.fail(Messages::tr("%1 of %2 is 0 to 3").arg(N::Zoom, call.function()));
    segment.zoom = Media::Zoom(zoom);
    // Copied along with the segment by every later step, so a source keeps the line of its Source
    // call rather than that of its last change.
    segment.line = call.line();
    Clip clip;
    clip.segment = std::move(segment);
    return clipValue(std::move(clip));
}

// On a view of the graph the area is in stored pixels of its input; on a source, a step in display pixels.
Value Interpreter::crop(const Bound &call)
{
    const QRect area(call.integer(LeftArg), call.integer(TopArg), call.integer(N::Width), call.integer(N::Height));
    // A source and a Join both take the step. Only a clip that is in the graph already gets a
    // node, so a crop never moves a source into the graph by itself.
    if (call.clip()->kind != Clip::Kind::Node)
        return withPicture(call, Media::Crop{area});
    GraphNode node;
    node.op = GraphNode::Op::Crop;
    node.inputs = {nodeOf(call.clip(), call)};
    node.area = area;
    return addNode(node, call);
}

Value Interpreter::turn(const Bound &call)
{
    return withPicture(call, Media::Turn{call.number(DegreesArg)});
}

Value Interpreter::mirror(const Bound &call)
{
    return withPicture(call, Media::Mirror{call.boolean(N::LeftRight), call.boolean(N::TopBottom)});
}

Value Interpreter::colour(const Bound &call)
{
    return withPicture(
        call, Media::Colour{call.integer(N::Brightness), call.integer(N::Contrast), call.integer(N::Saturation)});
}

Value Interpreter::effect(const Bound &call)
{
    return withPicture(call, Media::Special{call.integer(IdArg)});
}

Value Interpreter::watermark(const Bound &call)
{
    return withPicture(call, Media::Watermark{resolvedPath(call.text(PictureArg), m_folder)});
}

Value Interpreter::subtitle(const Bound &call)
{
    Media::BurntSubtitle subtitle;
    subtitle.file = resolvedPath(call.text(N::File), m_folder);
    // -1 when the script names no stream.
    subtitle.stream = call.integer(N::Stream, -1);
    static constexpr QLatin1StringView StyleArguments[] = {N::Font,      N::Size,         N::FontColour, N::FrameColour,
                                                           N::FrameSize, N::Transparency, N::LineMargin, N::Bold,
                                                           N::Italic,    N::Position};
    // The style is set only if at least one of these arguments is given. Then the rest keep the
    // defaults of SubtitleStyle: with just a size, the font and colours are those defaults. A new
    // style argument must be added to this list too, or it has no effect when given alone.
    if (std::any_of(std::begin(StyleArguments), std::end(StyleArguments),
                    [&](QLatin1StringView name) { return call.has(name); })) {
        Media::SubtitleStyle style;
        style.font = call.text(N::Font, style.font);
        style.size = call.integer(N::Size, style.size);
        style.fontColour = colourValue(call, N::FontColour, style.fontColour);
        style.frameColour = colourValue(call, N::FrameColour, style.frameColour);
        style.frameSize = call.integer(N::FrameSize, style.frameSize);
        style.transparency = call.integer(N::Transparency, style.transparency);
        style.lineMargin = call.integer(N::LineMargin, style.lineMargin);
        style.bold = call.boolean(N::Bold, style.bold);
        style.italic = call.boolean(N::Italic, style.italic);
        style.verticalPosition = call.number(N::Position, style.verticalPosition);
        subtitle.style = style;
    }
    return withPicture(call, subtitle);
}

Value Interpreter::addAudio(const Bound &call)
{
    return withAddedAudio(call, {resolvedPath(call.text(N::File), m_folder), call.boolean(N::Loop)});
}

Value Interpreter::fadeAudio(const Bound &call)
{
    return withSound(call, Media::FadeAudio{call.number(N::In), call.number(N::Out)});
}

Value Interpreter::normalize(const Bound &call)
{
    Media::Normalize step;
    step.maxLevel = call.integer(N::Level, step.maxLevel);
    return withSound(call, step);
}

Value Interpreter::bandpass(const Bound &call)
{
    Media::Bandpass step;
    step.type = call.integer(N::Type, step.type);
    // Also checks the default of the step when no type is given.
    if (step.type < Media::Bandpass::LowPass || step.type > Media::Bandpass::BandStop)
        call.fail(Messages::tr("%1 of %2 is 0 to 3").arg(N::Type, call.function()));
    step.frequency = call.integer(N::Frequency, step.frequency);
    step.steepness = call.integer(N::Steepness, step.steepness);
    return withSound(call, step);
}

Value Interpreter::chorus(const Bound &call)
{
    return withSound(call, delayedCopy<Media::Chorus>(call));
}

Value Interpreter::flanger(const Bound &call)
{
    auto step = delayedCopy<Media::Flanger>(call);
    step.speed = call.integer(N::SweepSpeed, step.speed);
    return withSound(call, step);
}

Value Interpreter::echo(const Bound &call)
{
    return withSound(call, delayedCopy<Media::Echo>(call));
}

Value Interpreter::speed(const Bound &call)
{
    const int factor = call.integer(FactorArg);
    if (factor <= 0)
        call.fail(Messages::tr("%1 needs a factor above 0").arg(call.function()));
    return withSound(call, Media::Speed{factor});
}

// Appends one source to a source or to an earlier Join. Join(Join(a, b), c) gives the segments a,
// b, c and two transitions. Steps applied to a source before joining stay in its segment.
Value Interpreter::join(const Bound &call)
{
    const ClipPtr first = call.clip();
    const ClipPtr next = call.clip(NextArg);
    if (first->kind == Clip::Kind::Node || next->kind == Clip::Kind::Node)
        call.fail(Messages::tr("%1 cannot join the views of a graph").arg(call.function()));
    // A Join is accepted as the first clip but not as the second, so shows grow by one source at a
    // time, from left to right.
    if (next->kind != Clip::Kind::Source)
        call.fail(Messages::tr("%1 joins a source to the show").arg(call.function()));
    if (first->kind == Clip::Kind::Show && first->show.hasWholeSteps())
        call.fail(Messages::tr("%1 cannot go on after effects on the joined whole").arg(call.function()));

    Media::Transition transition;
    // Each of these falls back to a fixed value when left out, so a Join with two clips and
    // nothing more is a cut. The word lists must match their enums in order, as wordValue() needs.
    transition.family = wordValue(call, N::TransitionArg, N::FamilyWords, Media::TransitionFamily::Cut);
    transition.direction = wordValue(call, N::DirectionArg, N::DirectionWords, Media::Direction::None);
    transition.wipe = wordValue(call, N::WipeArg, N::WipeWords, Media::WipeShape::Sweep);
    transition.incoming = wordValue(call, N::IncomingArg, N::MotionWords, Media::Motion::Stay);
    transition.outgoing = wordValue(call, N::OutgoingArg, N::MotionWords, Media::Motion::Stay);
    transition.length = call.number(N::Length);
    transition.overlaps = call.boolean(N::Overlap, true);

    Clip joined;
    joined.kind = Clip::Kind::Show;
    // Goes on with a copy of the earlier show, so a variable that holds the shorter Join still
    // means the shorter one.
    if (first->kind == Clip::Kind::Show)
        joined.show = first->show;
    else
        joined.show.segments = {first->segment};
    joined.show.segments.append(next->segment);
    joined.show.transitions.append(transition);
    return clipValue(std::move(joined));
}

int Interpreter::nodeOf(const ClipPtr &clip, const Bound &call)
{
    switch (clip->kind) {
    case Clip::Kind::Node:
        return clip->node;
    case Clip::Kind::Show:
        // Throws, so it does not run on into the case below.
        call.fail(Messages::tr("%1 cannot be used on a Join").arg(call.function()));
    case Clip::Kind::Source:
        break;
    }
    // Found by the clip itself, not by its location. StackHorizontal(a, a) uses one source node
    // twice, while two Source calls for the same file make two nodes, and so does a clip before
    // and after a step.
    if (const auto known = m_sourceNodes.find(clip); known != m_sourceNodes.end())
        return known->second;
    GraphNode node;
    node.op = GraphNode::Op::Source;
    // Read before the append below, so it is the index that the segment is about to get.
    node.segment = int(m_graphSources.size());
    node.line = clip->segment.line;
    m_graphSources.append(clip->segment);
    m_nodes.append(node);
    const int index = int(m_nodes.size()) - 1;
    m_sourceNodes.emplace(clip, index);
    return index;
}

// Appends a node whose inputs are filled in already, and returns a clip that points to it. Inputs
// therefore always have lower indices than the node that uses them, which graphTimeline() depends
// on.
Value Interpreter::addNode(GraphNode node, const Bound &call)
{
    node.line = call.line();
    m_nodes.append(std::move(node));
    Clip clip;
    clip.kind = Clip::Kind::Node;
    clip.node = int(m_nodes.size()) - 1;
    return clipValue(std::move(clip));
}

Value Interpreter::convertFps(const Bound &call)
{
    const double rate = call.number(N::Rate);
    // Written this way round so that NaN is refused as well.
    if (!(rate > 0))
        call.fail(Messages::tr("%1 needs a rate above 0").arg(call.function()));
    GraphNode node;
    node.op = GraphNode::Op::Rate;
    node.inputs = {nodeOf(call.clip(), call)};
    node.rate = rate;
    return addNode(node, call);
}

Value Interpreter::lanczosResize(const Bound &call)
{
    return resize(call, true);
}

Value Interpreter::swScale(const Bound &call)
{
    return resize(call, false);
}

Value Interpreter::resize(const Bound &call, bool sharp)
{
    GraphNode node;
    node.op = GraphNode::Op::Resize;
    node.inputs = {nodeOf(call.clip(), call)};
    node.width = call.integer(N::Width);
    node.height = call.integer(N::Height);
    node.sharp = sharp;
    // A source may have entered the graph by now. That does no harm, since a failure ends the
    // whole run and the graph goes with it.
    if (node.width <= 0 || node.height <= 0)
        call.fail(Messages::tr("%1 needs a size above 0").arg(call.function()));
    return addNode(node, call);
}

Value Interpreter::letterbox(const Bound &call)
{
    GraphNode node;
    node.op = GraphNode::Op::Letterbox;
    node.inputs = {nodeOf(call.clip(), call)};
    node.top = call.integer(TopArg);
    node.bottom = call.integer(BottomArg);
    // Left and right may be left out and are then 0, meaning no bar on that side; top and bottom
    // are required.
    node.left = call.integer(LeftArg);
    node.right = call.integer(RightArg);
    if (node.top < 0 || node.bottom < 0 || node.left < 0 || node.right < 0)
        call.fail(Messages::tr("%1 takes no bar below 0").arg(call.function()));
    return addNode(node, call);
}

Value Interpreter::stackHorizontal(const Bound &call)
{
    return stack(call, GraphNode::Op::StackHorizontal);
}

Value Interpreter::stackVertical(const Bound &call)
{
    return stack(call, GraphNode::Op::StackVertical);
}

Value Interpreter::stack(const Bound &call, GraphNode::Op op)
{
    GraphNode node;
    node.op = op;
    // The braces evaluate from left to right, so the first clip enters the graph first and stays
    // the first input.
    node.inputs = {nodeOf(call.clip(), call), nodeOf(call.clip(NextArg), call)};
    return addNode(node, call);
}

// Only what the output is made of: a view that a script makes and leaves unused would be an open end of the
// server's filter graph. Nodes keep their order, so inputs stay below the nodes that use them.
Media::Timeline Interpreter::graphTimeline(int output) const
{
    // Suppose node 0 is source a, 1 a resize of 0, 2 source b and 3 a crop of 2, with 3 as the
    // output. Nodes 2 and 3 are marked and become 0 and 1; b becomes segment 0, a is left out, and
    // the graph's output is 1.
    QList<bool> used(m_nodes.size(), false);
    used[output] = true;
    // One pass downwards is enough: all users of a node have higher indices, so its mark is final
    // when the loop reaches it. Nodes above the output cannot be part of it.
    for (qsizetype i = output; i >= 0; --i) {
        if (used[i]) {
            for (const int input : m_nodes[i].inputs)
                used[input] = true;
        }
    }
    Media::Timeline timeline;
    Media::Graph graph;
    QList<int> renumbered(m_nodes.size(), -1);
    for (qsizetype i = 0; i <= output; ++i) {
        if (!used[i])
            continue;
        GraphNode node = m_nodes[i];
        // Inputs come earlier in this loop and are marked as used, so their new numbers are known
        // and none is still -1.
        for (int &input : node.inputs)
            input = renumbered[input];
        if (node.op == GraphNode::Op::Source) {
            timeline.segments.append(m_graphSources[node.segment]);
            // The segments are renumbered with the nodes, because the sources of unused nodes do
            // not get into the timeline.
            node.segment = int(timeline.segments.size()) - 1;
        }
        renumbered[i] = int(graph.nodes.size());
        graph.nodes.append(node);
    }
    graph.output = renumbered[output];
    timeline.graph = graph;
    timeline.format = m_format.value_or(Media::OutputFormat{});
    return timeline;
}

} // namespace

QString ScriptError::text() const
{
    if (!file.isEmpty() && line > 0)
        return QStringLiteral("%1:%2: %3").arg(file, QString::number(line), message);
    if (!file.isEmpty())
        return QStringLiteral("%1: %2").arg(file, message);
    if (line > 0)
        return Messages::tr("line %1: %2").arg(QString::number(line), message);
    return message;
}

// Uses a new Interpreter for each call, so no variable, format or node carries over to the next
// script. The error may be null and is written only on failure. Exceptions other than Fault are
// not caught here.
std::optional<Media::Timeline> interpret(const Program &program, const QString &scriptPath, ScriptError *error)
{
    try {
        Media::Timeline timeline = Interpreter(scriptPath).run(program);
        timeline.origin = scriptPath;
        return timeline;
    } catch (const Fault &fault) {
        if (error)
            *error = {scriptPath, fault.line, fault.message};
        return std::nullopt;
    }
}

std::optional<Media::Timeline> loadScript(const QString &scriptPath, ScriptError *error)
{
    const auto fail = [&](int line, const QString &message) {
        if (error)
            *error = {scriptPath, line, message};
        return std::nullopt;
    };
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(0, Messages::tr("cannot be read: %1").arg(file.errorString()));
    // The decoder skips a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Has to be a QString, not auto: decode() returns an object that does its work on conversion,
    // and hasError() below would otherwise be asked before anything was decoded. Being stateless,
    // the decoder also counts a character cut off at the end of the file as an error.
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError())
        return fail(0, Messages::tr("is not UTF-8 text"));
    SyntaxError syntax;
    const std::optional<Program> program = read(text, &syntax);
    // The column goes into the message, as ScriptError has a field for the line alone: "a.txt:3:
    // column 7: ...".
    if (!program)
        return fail(syntax.line, Messages::tr("column %1: %2").arg(QString::number(syntax.column), syntax.message));
    return interpret(*program, scriptPath, error);
}

} // namespace Script

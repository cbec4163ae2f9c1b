// Redis implementation of the score store. Equal scores in a sorted set are
// ordered by member, which is the same tie order the SQLite store uses.
#include "redis_store.h"

#include <hiredis.h>

#include <algorithm>
#include <atomic>
#include <charconv>

namespace scores {
namespace {

// Keeps players, login tokens, friend codes and ranked boards in Redis, changing several keys at
// once through Lua scripts so that no other client sees a half-made change. The public methods
// build a command and hand it to Command, which names scripts by their SHA-1, and then to Send.
// Send uses a pipe shared between threads, or a borrowed connection of its own when replicas must
// confirm the write. Failures surface as StoreError, and a connection that failed is replaced on a
// later request, which looks up the primary again. Import is the exception: it fills a borrowed
// connection with plain commands.
constexpr timeval kTimeout{2, 0};
constexpr std::size_t kPipes = 4;  // shared connections per copy

// KEYS: player, code, token. ARGV: id, name, country, character, code.
constexpr const char* kAddPlayer = R"lua(
if redis.call('EXISTS', KEYS[1]) == 1 or redis.call('EXISTS', KEYS[2]) == 1 then return 0 end
redis.call('HSET', KEYS[1], 'name', ARGV[2], 'country', ARGV[3], 'character', ARGV[4], 'code', ARGV[5])
redis.call('SET', KEYS[2], ARGV[1])
redis.call('SET', KEYS[3], ARGV[1])
redis.call('HSET', 'zv:entries', ARGV[1], ARGV[2] .. '\n' .. ARGV[3] .. '\n' .. ARGV[4] .. '\n' .. ARGV[5])
return 1
)lua";

// KEYS: player, world board. ARGV: id, then a flag and a value for each of name, country, character.
constexpr const char* kUpdatePlayer = R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return 0 end
if ARGV[2] == '1' then redis.call('HSET', KEYS[1], 'name', ARGV[3]) end
if ARGV[6] == '1' then redis.call('HSET', KEYS[1], 'character', ARGV[7]) end
if ARGV[4] == '1' then
  local old = redis.call('HGET', KEYS[1], 'country')
  if old ~= ARGV[5] then
    redis.call('HSET', KEYS[1], 'country', ARGV[5])
    local best = redis.call('ZSCORE', KEYS[2], ARGV[1])
    if best then
      if old ~= '' then redis.call('ZREM', 'zv:board:' .. old, ARGV[1]) end
      if ARGV[5] ~= '' then redis.call('ZADD', 'zv:board:' .. ARGV[5], best, ARGV[1]) end
    end
  end
end
local p = redis.call('HMGET', KEYS[1], 'name', 'country', 'character', 'code')
redis.call('HSET', 'zv:entries', ARGV[1], p[1] .. '\n' .. p[2] .. '\n' .. p[3] .. '\n' .. p[4])
return 1
)lua";

// KEYS: the rate set (a player's posts, an address's new players). ARGV: limit,
// window in ms. Returns 0 when counted, else the ms until the oldest leaves the
// window. Redis's own clock, so copies of the service on machines with different
// clocks count alike.
constexpr const char* kTakeSlot = R"lua(
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local window = tonumber(ARGV[2])
redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', now - window)
if redis.call('ZCARD', KEYS[1]) >= tonumber(ARGV[1]) then
  local oldest = redis.call('ZRANGE', KEYS[1], 0, 0, 'WITHSCORES')
  return math.max(1, tonumber(oldest[2]) + window - now)
end
redis.call('ZADD', KEYS[1], now, t[1] .. '.' .. t[2] .. '.' .. redis.call('ZCARD', KEYS[1]))
redis.call('PEXPIRE', KEYS[1], ARGV[2])
return 0
)lua";

// KEYS: rate set, player, world board. ARGV: limit, window in ms, id, score, '1' to store it.
// The slot as kTakeSlot takes it, then (when there was one and the score is to be
// stored) the post as kPost makes it. Returns {ms to wait} when there was no slot,
// {0} when nothing was to be stored, else {0, best, world rank, country rank}.
constexpr const char* kPostWithinLimit = R"lua(
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local window = tonumber(ARGV[2])
redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', now - window)
if redis.call('ZCARD', KEYS[1]) >= tonumber(ARGV[1]) then
  local oldest = redis.call('ZRANGE', KEYS[1], 0, 0, 'WITHSCORES')
  return {math.max(1, tonumber(oldest[2]) + window - now)}
end
redis.call('ZADD', KEYS[1], now, t[1] .. '.' .. t[2] .. '.' .. redis.call('ZCARD', KEYS[1]))
redis.call('PEXPIRE', KEYS[1], ARGV[2])
if ARGV[5] ~= '1' then return {0} end
local country = redis.call('HGET', KEYS[2], 'country')
if not country then return redis.error_reply('no such player') end
redis.call('ZADD', KEYS[3], 'GT', ARGV[4], ARGV[3])
local best = redis.call('ZSCORE', KEYS[3], ARGV[3])
local world = redis.call('ZREVRANK', KEYS[3], ARGV[3])
local own = -1
if country ~= '' then
  local board = 'zv:board:' .. country
  redis.call('ZADD', board, 'GT', best, ARGV[3])
  own = redis.call('ZREVRANK', board, ARGV[3])
end
return {0, best, world, own}
)lua";

// KEYS: player, world board. ARGV: id, score. Returns best, world rank, country rank (-1: none), 0-based.
constexpr const char* kPost = R"lua(
local country = redis.call('HGET', KEYS[1], 'country')
if not country then return redis.error_reply('no such player') end
redis.call('ZADD', KEYS[2], 'GT', ARGV[2], ARGV[1])
local best = redis.call('ZSCORE', KEYS[2], ARGV[1])
local world = redis.call('ZREVRANK', KEYS[2], ARGV[1])
local own = -1
if country ~= '' then
  local board = 'zv:board:' .. country
  redis.call('ZADD', board, 'GT', best, ARGV[1])
  own = redis.call('ZREVRANK', board, ARGV[1])
end
return {best, world, own}
)lua";

// Shared by the read scripts: for ids with scores, rows of id, score and the entry
// (name, country, character, code, one per line) from zv:entries in one read; a
// player stored before that hash existed is read from the player's own hash.
constexpr const char* kRows = R"lua(
local function rows(list)
  local ids = {}
  for i = 1, #list, 2 do ids[#ids + 1] = list[i] end
  local out = {}
  if #ids == 0 then return out end
  local packed = redis.call('HMGET', 'zv:entries', unpack(ids))
  for k = 1, #ids do
    local e = packed[k]
    if not e then
      local p = redis.call('HMGET', 'zv:player:' .. ids[k], 'name', 'country', 'character', 'code')
      e = (p[1] or '') .. '\n' .. (p[2] or '') .. '\n' .. (p[3] or '') .. '\n' .. (p[4] or '')
    end
    out[#out + 1] = ids[k]
    out[#out + 1] = list[2 * k]
    out[#out + 1] = e
  end
  return out
end
)lua";

// KEYS: board. ARGV: n.
const std::string kTop = std::string(kRows) + R"lua(
return rows(redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1, 'WITHSCORES'))
)lua";

// KEYS: board. ARGV: score, n. The count of all above first, then the rows nearest first.
const std::string kAbove = std::string(kRows) + R"lua(
local ahead = redis.call('ZCOUNT', KEYS[1], '(' .. ARGV[1], '+inf')
local r = rows(redis.call('ZRANGEBYSCORE', KEYS[1], '(' .. ARGV[1], '+inf', 'WITHSCORES', 'LIMIT', 0, tonumber(ARGV[2])))
table.insert(r, 1, ahead)
return r
)lua";

// KEYS: world board. ARGV: friend codes. Two reads for all of them: their ids, then their bests.
const std::string kFriends = std::string(kRows) + R"lua(
local keys = {}
for i = 1, #ARGV do keys[i] = 'zv:code:' .. ARGV[i] end
local ids = redis.call('MGET', unpack(keys))
local present = {}
for i = 1, #ids do if ids[i] then present[#present + 1] = ids[i] end end
if #present == 0 then return {} end
local bests = redis.call('ZMSCORE', KEYS[1], unpack(present))
local found = {}
for i = 1, #present do
  if bests[i] then found[#found + 1] = present[i]; found[#found + 1] = bests[i] end
end
return rows(found)
)lua";

// The scripts spell this prefix out themselves when they build a country's board, so a change here
// must be made there too. "world" is the board of all players; the other boards are named by
// country.
std::string BoardKey(const std::string& board) { return "zv:board:" + board; }
std::string PlayerKey(const std::string& id) { return "zv:player:" + id; }

// A missing reply, a nil or another type gives an empty string, so a caller that must tell nil
// from empty text checks the type first, as PlayerForToken does. The length is taken from the
// reply, so zero bytes inside the text survive.
std::string Text(const redisReply* r) {
  if (!r || (r->type != REDIS_REPLY_STRING && r->type != REDIS_REPLY_STATUS)) return {};
  return std::string(r->str, r->len);
}

// Scores arrive as text and ranks as integers, so both are accepted. A null pointer counts as 0,
// but a nil reply becomes empty text and throws. Text must be a whole number to its last
// character: "7.5" throws instead of being read as 7.
std::int64_t Number(const redisReply* r) {
  if (!r) return 0;
  if (r->type == REDIS_REPLY_INTEGER) return r->integer;
  std::string text = Text(r);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) throw StoreError("redis: not a whole number: " + text);
  return value;
}

// The id is kept beside the entry because Friends needs it to order equal scores.
struct Row {
  std::string id;
  Entry entry;
};

// Rows of three fields (id, score, entry) from `first` on, as kRows returns them.
std::vector<Row> ReadRows(const redisReply* array, std::size_t first) {
  if (!array || array->type != REDIS_REPLY_ARRAY) throw StoreError("redis: unexpected answer to a read");
  std::vector<Row> out;
  // A row that is cut short at the end of the array is left out, not read past the end. Above
  // passes 1 as `first`, because its script puts a count before the rows.
  for (std::size_t i = first; i + 3 <= array->elements; i += 3) {
    Row row;
    row.id = Text(array->element[i]);
    row.entry.score = Number(array->element[i + 1]);
    std::string fields[4];
    std::string packed = Text(array->element[i + 2]);
    // Splits at the first three newlines and gives the fourth field all that is left:
    // "Ann\nSE\n3\nK7" has breaks at 3, 6 and 8, giving Ann, SE, 3 and K7. When a newline is
    // missing, `at` moves to the end and the remaining fields come out empty. A newline inside a
    // name would shift the fields after it, so names must not contain one.
    for (std::size_t f = 0, at = 0; f < 4; ++f) {
      std::size_t end = f < 3 ? packed.find('\n', at) : std::string::npos;
      fields[f] = packed.substr(std::min(at, packed.size()), end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? packed.size() : end + 1;
    }
    row.entry.profile.name = fields[0];
    row.entry.profile.country = fields[1];
    int character = 0;
    // Text that does not start with a number leaves the character at 0; it does not fail the whole
    // read.
    std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), character);
    row.entry.profile.character = character;
    row.entry.friendCode = fields[3];
    out.push_back(std::move(row));
  }
  return out;
}

// Builds the command up to the last key; the caller appends the ARGV values after it, in the order
// the script's comment gives. Command relies on this layout: "EVAL" first and the script text
// second.
std::vector<std::string> Script(const std::string& body, std::initializer_list<std::string> keys) {
  std::vector<std::string> args{"EVAL", body, std::to_string(keys.size())};
  args.insert(args.end(), keys.begin(), keys.end());
  return args;
}

}  // namespace

// With no Sentinels and no replicas to wait for, Primary returns this fixed address and Send takes
// the shared pipe for every command.
RedisStore::RedisStore(std::string host, int port) : RedisStore(RedisPlace{{std::move(host), port}, {}, "", 0, 1000}) {}

// The PING opens a connection, so an unreachable server or a missing primary throws here and not
// at the first player's request.
RedisStore::RedisStore(RedisPlace place) : place_(std::move(place)) {
  Reply pong = Command({"PING"});
  if (Text(pong.get()) != "PONG") throw StoreError(Where() + " did not answer PING");
}

// Frees only the connections lying in idle_. One that is still borrowed is not in the list, so all
// calls must have returned before the store is destroyed.
RedisStore::~RedisStore() {
  for (redisContext* c : idle_) redisFree(c);
}

// Used in messages. Behind Sentinel the address can change with a failover, so the name of the
// master is given instead.
std::string RedisStore::Where() const {
  if (place_.sentinels.empty()) return "Redis at " + place_.primary.host + ":" + std::to_string(place_.primary.port);
  return "the Redis primary \"" + place_.master + "\" of Sentinel";
}

namespace {

// May return null (no memory) or a context with err set, so callers check both and free the
// context either way. The timeout is set a second time because the first covers only connecting;
// the second covers later reads and writes.
redisContext* Connect(const RedisAddress& a, timeval timeout) {
  redisContext* c = redisConnectWithTimeout(a.host.c_str(), a.port, timeout);
  if (c && !c->err) redisSetTimeout(c, timeout);
  return c;
}

}  // namespace

// Asks the Sentinels in their listed order and takes the first usable address. It is asked anew
// for each new connection, which is how the store follows a failover. If none helps, the error
// gives the last reason noted; a Sentinel that cannot be reached does not overwrite it.
RedisAddress RedisStore::Primary() {
  if (place_.sentinels.empty()) return place_.primary;
  std::string why = "no Sentinel answered";
  for (const RedisAddress& sentinel : place_.sentinels) {
    // Shorter than kTimeout, because a request may have to get past several dead Sentinels before
    // one answers.
    redisContext* c = Connect(sentinel, timeval{0, 500000});
    if (!c || c->err) {
      redisFree(c);
      continue;
    }
    Reply r(static_cast<redisReply*>(redisCommand(c, "SENTINEL get-master-addr-by-name %s", place_.master.c_str())));
    // The reply has its own memory, so it can still be read after its connection is freed.
    redisFree(c);
    if (r && r->type == REDIS_REPLY_ARRAY && r->elements == 2) {
      int port = 0;
      std::string text = Text(r->element[1]);
      // The port stays 0 if the text is not a number, and the loop then goes on to the next
      // Sentinel.
      std::from_chars(text.data(), text.data() + text.size(), port);
      if (port > 0) return {Text(r->element[0]), port};
    }
    why = "Sentinel at " + sentinel.host + ":" + std::to_string(sentinel.port) + " knows no master \"" +
          place_.master + "\"";
  }
  throw StoreError("cannot find the Redis primary: " + why);
}

// The caller owns the returned context, which is connected and without error; all other outcomes
// throw.
redisContext* RedisStore::ConnectToPrimary() {
  RedisAddress primary = Primary();
  redisContext* c = Connect(primary, kTimeout);
  const std::string where = primary.host + ":" + std::to_string(primary.port);
  if (!c || c->err) {
    // The text is copied before the free because errstr lies inside the context.
    std::string why = c ? c->errstr : "out of memory";
    redisFree(c);
    throw StoreError("cannot reach Redis at " + where + ": " + why);
  }
  if (!place_.sentinels.empty()) {
    // Just after a failover Sentinel may still name a primary that has become a replica (or not yet the new one).
    Reply role(static_cast<redisReply*>(redisCommand(c, "ROLE")));
    // The first element of ROLE's answer names the server's role. Accepting a replica here would
    // put a connection into use on which every write is refused.
    if (!role || role->type != REDIS_REPLY_ARRAY || role->elements < 1 || Text(role->element[0]) != "master") {
      redisFree(c);
      throw StoreError("Redis at " + where + " is not the primary (a failover is under way)");
    }
  }
  return c;
}

// Gives the caller sole use of a connection until GiveBack. The lock is let go before connecting,
// since that can take seconds and would hold up other threads. An idle connection is not tested
// here; if it has died, its next command fails and GiveBack drops it.
redisContext* RedisStore::Borrow() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      redisContext* c = idle_.back();
      idle_.pop_back();
      return c;
    }
  }
  return ConnectToPrimary();
}

std::shared_ptr<RedisPipe> RedisStore::Pipe() {
  // Each thread keeps to one connection, so the requests of a copy spread over all of them.
  static std::atomic<unsigned> threads{0};
  // The number is given once, at a thread's first call, and kept for its life. With four pipes,
  // threads 0 and 4 both use slot 0.
  thread_local const unsigned mine = threads++;
  const std::size_t slot = mine % kPipes;
  std::shared_ptr<RedisPipe> pipe;
  {
    std::lock_guard lock(mutex_);
    if (pipes_.empty()) pipes_.resize(kPipes);
    // This copy keeps the pipe alive for its caller even if another thread replaces the slot in
    // the meantime.
    pipe = pipes_[slot];
  }
  if (pipe && !pipe->broken()) return pipe;
  // Connecting happens outside the lock so that the other slots stay usable. Only the whole
  // seconds of kTimeout are passed on, so a fraction added there would not reach the pipes.
  auto fresh = std::make_shared<RedisPipe>(ConnectToPrimary(), std::chrono::milliseconds(kTimeout.tv_sec * 1000));
  std::lock_guard lock(mutex_);
  // Another thread of this slot may have replaced it meanwhile; the first working one stays.
  if (pipes_[slot] == pipe || !pipes_[slot] || pipes_[slot]->broken()) pipes_[slot] = fresh;
  // This may be another thread's pipe; `fresh` is then dropped on return and its connection with
  // it.
  return pipes_[slot];
}

// Sends the commands over this thread's shared pipe. One error reply throws away all the replies,
// though the other commands may have taken effect, so commands that must succeed or fail together
// belong in one script.
std::vector<Reply> RedisStore::Together(const std::vector<Words>& commands) {
  std::shared_ptr<RedisPipe> pipe = Pipe();
  std::vector<Reply> replies = pipe->Call(commands);
  for (const Reply& r : replies) {
    if (r->type != REDIS_REPLY_ERROR) continue;
    std::string error(r->str, r->len);
    // A primary turned replica refuses writes; the next request asks Sentinel again.
    if (error.rfind("READONLY", 0) == 0) pipe->Break(error);
    throw StoreError("redis: " + error);
  }
  return replies;
}

// Takes the connection back from the borrower, who must not touch it afterwards because it may
// have been freed. Send and Import set err themselves to have a connection dropped that still
// works but should not be used again.
void RedisStore::GiveBack(redisContext* c) {
  if (c->err) {  // a broken connection is dropped; the next request opens a new one
    redisFree(c);
    return;
  }
  std::lock_guard lock(mutex_);
  idle_.push_back(c);
}

Reply RedisStore::Command(const std::vector<std::string>& args, Keep keep) {
  // The size test comes first because args[1], the script text, is the key of the SHA cache below.
  if (args.size() < 2 || args[0] != "EVAL") return Send(args, keep);
  // A script is sent once (SCRIPT LOAD) and then named by its SHA-1, so Redis neither reads
  // nor hashes its text on every call. A Redis that does not have it (restarted, or a
  // replica just promoted) is sent the whole script once more.
  std::string sha;
  {
    std::lock_guard lock(mutex_);
    auto found = scriptShas_.find(args[1]);
    if (found != scriptShas_.end()) sha = found->second;
  }
  if (sha.empty()) {
    // Loading changes no data, so it need not wait for replicas. Two threads may both load the
    // same script; they store the same SHA, so the second assignment does no harm.
    sha = Text(Send({"SCRIPT", "LOAD", args[1]}, kMayLose).get());
    std::lock_guard lock(mutex_);
    scriptShas_[args[1]] = sha;
  }
  std::vector<std::string> named = args;
  named[0] = "EVALSHA";
  named[1] = sha;
  try {
    return Send(named, keep);
  } catch (const StoreError& e) {
    // Only NOSCRIPT proves that the script did not run. After a timeout or a missing replica
    // confirmation it may have run, and sending it again could count a post twice, so those errors
    // go on to the caller. The word is searched for because Send puts "redis: " before it.
    if (std::string_view(e.what()).find("NOSCRIPT") == std::string_view::npos) throw;
  }
  // EVAL also leaves the script in that server's cache, so the next EVALSHA finds it. The stored
  // SHA stays right, as it depends on the text alone.
  return Send(args, keep);
}

// Commands that may be lost, and all commands when no replicas are asked for, go through the
// shared pipe. The others need a connection to themselves, because WAIT counts replicas for the
// writes made on its own connection.
Reply RedisStore::Send(const std::vector<std::string>& args, Keep keep) {
  const bool wait = keep != kMayLose && place_.replicas > 0;
  if (!wait) {
    std::vector<Reply> replies = Together({Words(args.begin(), args.end())});
    return std::move(replies.front());
  }
  // The pointers lead into `args`, which must stay unchanged until the command is appended.
  // Passing lengths lets names contain spaces or zero bytes.
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const std::string& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  const std::string replicas = std::to_string(place_.replicas), waitMs = std::to_string(place_.replicaWaitMs);
  redisContext* c = Borrow();
  // Appending only fills the output buffer; the command and its WAIT leave together at the first
  // redisGetReply, so confirmation costs no second round trip. The replica wait must stay below
  // kTimeout, or reading WAIT's answer gives up before Redis does.
  redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
  if (wait) redisAppendCommand(c, "WAIT %s %s", replicas.c_str(), waitMs.c_str());
  void* raw = nullptr;
  Reply reply(redisGetReply(c, &raw) == REDIS_OK ? static_cast<redisReply*>(raw) : nullptr);
  Reply confirmed;
  // This second answer must be read even if the command itself failed, or the next borrower would
  // take it for the answer to its own command.
  if (reply && wait && redisGetReply(c, &raw) == REDIS_OK) confirmed.reset(static_cast<redisReply*>(raw));
  // Copied now because GiveBack may free the context that holds errstr.
  std::string why = !reply || (wait && !confirmed) ? std::string(c->errstr) : std::string();
  if (!why.empty() && !c->err) c->err = REDIS_ERR_OTHER;
  // A primary turned replica refuses writes; the next request asks Sentinel again.
  if (reply && reply->type == REDIS_REPLY_ERROR && std::string(reply->str, reply->len).rfind("READONLY", 0) == 0)
    c->err = REDIS_ERR_OTHER;
  GiveBack(c);
  if (!why.empty()) throw StoreError("redis: " + why);
  if (reply->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + std::string(reply->str, reply->len));
  // PostWithinLimit's script answers with one element when it stored no score and with four when
  // it did. With kKeepWhenStored, a refused post therefore does not fail for want of replicas.
  const bool stored = keep != kKeepWhenStored || (reply->type == REDIS_REPLY_ARRAY && reply->elements > 1);
  // The primary has already made the write and it is not undone; the throw says only that too few
  // replicas are known to have it. A WAIT that answered with an error counts as 0 replicas.
  if (wait && stored && (confirmed->type != REDIS_REPLY_INTEGER || confirmed->integer < place_.replicas))
    throw StoreError("redis: " + std::to_string(confirmed->type == REDIS_REPLY_INTEGER ? confirmed->integer : 0) +
                     " of " + replicas + " replicas confirmed a write within " + waitMs +
                     " ms; it is not acknowledged");
  return reply;
}

// Returns false, with nothing written, when the id or the friend code is already in use. The check
// and the writes are one script, so two registrations cannot both get the same code.
bool RedisStore::AddPlayer(const NewPlayer& p) {
  std::vector<std::string> args =
      Script(kAddPlayer, {PlayerKey(p.id), "zv:code:" + p.friendCode, "zv:token:" + p.tokenHash});
  args.insert(args.end(), {p.id, p.profile.name, p.profile.country, std::to_string(p.profile.character), p.friendCode});
  return Number(Command(args, kKeep).get()) == 1;
}

// An unknown token gives nullopt; the type is tested because Text would turn the nil into an empty
// id.
std::optional<std::string> RedisStore::PlayerForToken(const std::string& tokenHash) {
  Reply r = Command({"GET", "zv:token:" + tokenHash});
  if (r->type != REDIS_REPLY_STRING) return std::nullopt;
  return Text(r.get());
}

// Each optional field travels as a flag and a value, so that clearing the country ("1", "")
// differs from leaving it alone ("0", ""). A new country moves the player's best to the other
// board in the same script. The script's answer is not read: an unknown id changes nothing and
// raises no error.
void RedisStore::UpdatePlayer(const std::string& id, const ProfileChange& change) {
  std::vector<std::string> args = Script(kUpdatePlayer, {PlayerKey(id), BoardKey("world")});
  args.insert(args.end(), {id, change.name ? "1" : "0", change.name.value_or(""), change.country ? "1" : "0",
                           change.country.value_or(""), change.character ? "1" : "0",
                           std::to_string(change.character.value_or(0))});
  Command(args, kKeep);
}

// Counts a sliding window in which refused attempts are not recorded, so trying again does not
// lengthen the wait. `limit` must be at least 1, as the script works out the wait from the oldest
// entry in the set.
Slot RedisStore::TakeSlot(const std::string& key, int limit, int windowSeconds) {
  std::vector<std::string> args = Script(kTakeSlot, {key});
  // Widened before multiplying, since a window above 2,147,483 seconds would overflow an int in
  // milliseconds.
  args.insert(args.end(), {std::to_string(limit), std::to_string(std::int64_t{windowSeconds} * 1000)});
  std::int64_t waitMs = Number(Command(args).get());
  Slot slot;
  slot.taken = waitMs == 0;
  // Rounded up so that a client that waits this long does not come back too early: 1000 ms gives 1
  // second, 1001 ms gives 2.
  if (!slot.taken) slot.retryAfterSeconds = static_cast<int>(std::max<std::int64_t>(1, (waitMs + 999) / 1000));
  return slot;
}

// Uses the same key as PostWithinLimit, so slots taken either way count against one limit.
Slot RedisStore::TakePostSlot(const std::string& id, int limit, int windowSeconds) {
  return TakeSlot("zv:rate:" + id, limit, windowSeconds);
}

Slot RedisStore::TakeRegistrationSlot(const std::string& address, int limit, int windowSeconds) {
  return TakeSlot("zv:regs:" + address, limit, windowSeconds);
}

// A real write, unlike a PING, also fails on a server that refuses writes or, where replicas are
// asked for, when too few confirm. The key expires after a minute.
void RedisStore::ProbeWrite() { Command({"SET", "zv:health", "1", "PX", "60000"}, kKeep); }

// Asks the running server for its settings and throws unless they meet `least`. With `unchecked`
// nothing is sent, so it also works where CONFIG is forbidden.
void RedisStore::RequireDurability(RedisDurability least) {
  if (least == RedisDurability::unchecked) return;
  const std::string where = Where();
  auto setting = [&](const char* name) {
    Reply r;
    try {
      r = Command({"CONFIG", "GET", name});
    } catch (const StoreError& e) {
      throw StoreError(where + " does not tell its persistence settings (" + e.what() +
                       "); if it keeps an append-only file synced on every write, start with "
                       "--redis-durability unchecked");
    }
    // CONFIG GET answers with the name and its value. A setting the server does not know gives an
    // empty string, which the checks below refuse.
    return r->type == REDIS_REPLY_ARRAY && r->elements == 2 ? Text(r->element[1]) : std::string();
  };
  const std::string appendonly = setting("appendonly"), fsync = setting("appendfsync");
  // Tested first because appendfsync means nothing while no append-only file is kept.
  if (appendonly != "yes")
    throw StoreError(where + " keeps no append-only file (appendonly " + appendonly +
                     "): a crash of Redis would lose scores the service had acknowledged. Set appendonly yes "
                     "and appendfsync always (server/README.md), or start with --redis-durability unchecked "
                     "where losing them does not matter (tests)");
  if (fsync == "always") return;
  // "always" has passed for every level; "everysec" passes only if the caller accepted it, and any
  // other value is refused below.
  if (fsync == "everysec" && least == RedisDurability::everysec) return;
  throw StoreError(where + " syncs its append-only file with appendfsync " + fsync +
                   (fsync == "everysec" ? ": a power failure or a crash of the machine can lose the last "
                                          "second or two of acknowledged scores"
                                        : ": the system writes it out when it likes, so a power failure or a "
                                          "crash of the machine can lose many seconds of acknowledged scores") +
                   ". Set appendfsync always, or accept " +
                   (fsync == "everysec" ? "that loss with --redis-durability everysec"
                                        : "any loss with --redis-durability unchecked"));
}

// The score only ever raises the player's best: posting 700 after 900 returns 900 and the ranks of
// 900. An id without a player makes the script fail, which arrives here as StoreError.
PostResult RedisStore::PostScore(const std::string& id, std::int64_t score) {
  std::vector<std::string> args = Script(kPost, {PlayerKey(id), BoardKey("world")});
  args.insert(args.end(), {id, std::to_string(score)});
  Reply r = Command(args, kKeep);
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 3) throw StoreError("redis: unexpected answer to a post");
  PostResult out;
  out.best = Number(r->element[0]);
  // Redis counts ranks from 0, so the leader's 0 becomes 1.
  out.worldRank = static_cast<int>(Number(r->element[1])) + 1;
  out.countryRank = static_cast<int>(Number(r->element[2])) + 1;  // -1 (no country) becomes 0
  return out;
}

// Takes the slot and posts the score in one script, which saves a round trip over TakePostSlot
// followed by PostScore. With `store` false only the slot is taken, and `result` stays empty.
LimitedPost RedisStore::PostWithinLimit(const std::string& id, int limit, int windowSeconds, std::int64_t score,
                                        bool store) {
  std::vector<std::string> args = Script(kPostWithinLimit, {"zv:rate:" + id, PlayerKey(id), BoardKey("world")});
  args.insert(args.end(), {std::to_string(limit), std::to_string(std::int64_t{windowSeconds} * 1000), id,
                           std::to_string(score), store ? "1" : "0"});
  Reply r = Command(args, kKeepWhenStored);
  // One element means that no score was stored, four that it was; element 0 is the wait in
  // milliseconds in both cases.
  if (r->type != REDIS_REPLY_ARRAY || (r->elements != 1 && r->elements != 4))
    throw StoreError("redis: unexpected answer to a post");
  LimitedPost out;
  std::int64_t waitMs = Number(r->element[0]);
  out.slot.taken = waitMs == 0;
  if (!out.slot.taken) out.slot.retryAfterSeconds = static_cast<int>(std::max<std::int64_t>(1, (waitMs + 999) / 1000));
  if (r->elements == 4) {
    PostResult p;
    p.best = Number(r->element[1]);
    p.worldRank = static_cast<int>(Number(r->element[2])) + 1;
    p.countryRank = static_cast<int>(Number(r->element[3])) + 1;  // -1 (no country) becomes 0
    out.result = p;
  }
  // A granted slot without a result is right only when the caller asked for no storing; otherwise
  // the score would be lost silently.
  if (out.slot.taken && store && !out.result) throw StoreError("redis: unexpected answer to a post");
  return out;
}

// Ranks are positions from 1, so equal scores get different ranks. `n` must be at least 1: 0 would
// make the script's end index -1, which Redis takes as the last member, and return the whole
// board.
std::vector<Entry> RedisStore::Top(const std::string& board, int n) {
  std::vector<std::string> args = Script(kTop, {BoardKey(board)});
  args.push_back(std::to_string(n));
  std::vector<Entry> out;
  for (Row& row : ReadRows(Command(args).get(), 0)) {
    out.push_back(std::move(row.entry));
    out.back().rank = static_cast<int>(out.size());
  }
  return out;
}

// Returns the `n` entries closest above `score`, highest first. Entries equal to `score` are left
// out, both here and in the count.
std::vector<Entry> RedisStore::Above(const std::string& board, std::int64_t score, int n) {
  std::vector<std::string> args = Script(kAbove, {BoardKey(board)});
  args.insert(args.end(), {std::to_string(score), std::to_string(n)});
  Reply r = Command(args);
  if (r->type != REDIS_REPLY_ARRAY || r->elements < 1) throw StoreError("redis: unexpected answer to a read");
  int ahead = static_cast<int>(Number(r->element[0]));
  std::vector<Row> nearestFirst = ReadRows(r.get(), 1);
  std::vector<Entry> out;
  int m = static_cast<int>(nearestFirst.size());
  // The rows come nearest first, so they are walked backwards. The nearest one (i = 0) has rank
  // `ahead`: with 10 players above and 3 rows, the ranks come out as 8, 9, 10.
  for (int i = m - 1; i >= 0; --i) {
    out.push_back(std::move(nearestFirst[static_cast<std::size_t>(i)].entry));
    out.back().rank = ahead - i;
  }
  return out;
}

// Ranks the friends among themselves, not on the world board. Unknown codes and friends without a
// score are skipped, and a code given twice appears twice. At least one code is needed, as MGET
// refuses an empty list of keys.
std::vector<Entry> RedisStore::Friends(const std::vector<std::string>& codes) {
  std::vector<std::string> args = Script(kFriends, {BoardKey("world")});
  args.insert(args.end(), codes.begin(), codes.end());
  std::vector<Row> rows = ReadRows(Command(args).get(), 0);
  // Equal scores go by descending id, the order in which ZREVRANGE lists them, so two friends
  // stand the same way round here as on the boards.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.entry.score != b.entry.score ? a.entry.score > b.entry.score : a.id > b.id;
  });
  std::vector<Entry> out;
  for (Row& row : rows) {
    out.push_back(std::move(row.entry));
    out.back().rank = static_cast<int>(out.size());
  }
  return out;
}

// Writes the same keys as AddPlayer and a post, but overwrites what is there: a plain ZADD sets
// the best even if it is lower. It is not atomic and does not wait for replicas. After a failure
// the commands already carried out remain, and running the same list again writes the same values.
void RedisStore::Import(const std::vector<ImportedPlayer>& players) {
  // Sent in batches without waiting for each answer: a million players take seconds, not minutes.
  constexpr std::size_t kBatch = 1000;
  redisContext* c = Borrow();
  std::string failure;
  // All answers of a batch are read before the next batch is built, which bounds the memory used
  // on both sides to at most 6000 commands, six per player.
  for (std::size_t first = 0; first < players.size() && failure.empty(); first += kBatch) {
    std::size_t sent = 0;
    auto append = [&](const std::vector<std::string>& args) {
      std::vector<const char*> argv;
      std::vector<std::size_t> lengths;
      for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
      }
      // The arguments are copied into the connection's output buffer here, so the temporary
      // strings may go at the end of the call.
      redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
      ++sent;
    };
    for (std::size_t i = first; i < std::min(players.size(), first + kBatch); ++i) {
      const NewPlayer& p = players[i].player;
      append({"HSET", PlayerKey(p.id), "name", p.profile.name, "country", p.profile.country, "character",
              std::to_string(p.profile.character), "code", p.friendCode});
      append({"SET", "zv:code:" + p.friendCode, p.id});
      // Must keep the field order and newlines that ReadRows splits on, as the scripts that write
      // zv:entries do.
      append({"HSET", "zv:entries", p.id,
              p.profile.name + "\n" + p.profile.country + "\n" + std::to_string(p.profile.character) + "\n" +
                  p.friendCode});
      append({"SET", "zv:token:" + p.tokenHash, p.id});
      // A player without a best is stored in full but put on no board.
      if (!players[i].best) continue;
      std::string best = std::to_string(*players[i].best);
      append({"ZADD", BoardKey("world"), best, p.id});
      if (!p.profile.country.empty()) append({"ZADD", BoardKey(p.profile.country), best, p.id});
    }
    // Reads exactly one answer per command sent, going on after an error reply so that the answers
    // stay in step. Only a broken connection ends the loop early, as nothing more can come from
    // it.
    for (std::size_t k = 0; k < sent; ++k) {
      void* raw = nullptr;
      if (redisGetReply(c, &raw) != REDIS_OK) {
        failure = c->errstr;
        break;
      }
      Reply reply(static_cast<redisReply*>(raw));
      // Keeps the first error, since later ones often only follow from it.
      if (reply->type == REDIS_REPLY_ERROR && failure.empty()) failure = std::string(reply->str, reply->len);
    }
  }
  // Drops the connection after an error reply as well, so that if the server has become a replica
  // the next borrower looks up the primary again.
  if (!failure.empty() && !c->err) c->err = REDIS_ERR_OTHER;
  GiveBack(c);
  if (!failure.empty()) throw StoreError("redis: " + failure);
}

}  // namespace scores

// The save record's classes as the .NET runtime's binary formatter sees them, and a small tool
// around the formatter that the interop test and the save benchmark drive:
//   write <kind> <file> [<types>]
//                             writes the record of that kind (default, changed, shared, nulls),
//                             with the formatter's type style "full" (its default) or
//                             "when-needed" (classes without their members' types)
//   describe <file>           reads a stream and prints the record, one member a line
//   describe-kind <kind>      prints the record of that kind the same way
//   roundtrip <in> <out>      reads a stream and writes what it read
//   bench <count>             writes and reads the default record in memory <count> times and
//                             prints the microseconds one round trip took (after a warm-up)
using System;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// With the file name Koravelle.exe, the library record of every stream reads
// "Koravelle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", as the game writes it.
[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class PlayerData {
    public int PlayerCoins;
    public PlayerData(int Coins) { PlayerCoins = Coins; }
}

[Serializable]
public class CharacterData {
    public int CurrentCharacter;
    public CharacterData(int currentcharacter) { CurrentCharacter = currentcharacter; }
}

[Serializable]
public class WeaponSelectionData {
    public string Name = "Weapon";
    public bool unlock;
    public WeaponSelectionData(bool isunlock) { unlock = isunlock; }
}

[Serializable]
public class WeaponCategoriesData {
    public WeaponSelectionData[] Weapon;
    public WeaponCategoriesData(int size) { Weapon = new WeaponSelectionData[size]; }
}

[Serializable]
public class WeaponData {
    public int CurrentLightWeapon = 0;
    public int CurrentHeavyWeapon = 0;
    public int CurrentRangedWeapon = 0;
    public WeaponCategoriesData[] m_Weapons;
    public WeaponData() {
        m_Weapons = new WeaponCategoriesData[2];
        for (int i = 0; i < m_Weapons.Length; i++) {
            m_Weapons[i] = new WeaponCategoriesData(5);
            for (int j = 0; j < 5; j++) {
                m_Weapons[i].Weapon[j] = new WeaponSelectionData(j == 0);
            }
        }
    }
}

[Serializable]
public class LevelData {
    public string LevelSceneName;
    public bool Unlock;
    public LevelData(string sceneName, bool isUnlock) { LevelSceneName = sceneName; Unlock = isUnlock; }
}

[Serializable]
public class EpisodeData {
    public int EpisodeTotalLevel;
    public bool Unlock;
    public LevelData[] m_LevelData;
    public EpisodeData(int TotalLevel, bool isUnlock) {
        EpisodeTotalLevel = TotalLevel;
        Unlock = isUnlock;
        m_LevelData = new LevelData[TotalLevel];
    }
}

[Serializable]
public class GameData {
    public PlayerData m_PlayerData = new PlayerData(0);
    public CharacterData m_CharacterData = new CharacterData(0);
    public WeaponData m_WeaponData = new WeaponData();
    public int CurrentEpisode = 0;
    public int CurrentLevel = 0;
    public EpisodeData[] m_EpisodeData;
    public GameData() {
        m_EpisodeData = new EpisodeData[1];
        m_EpisodeData[0] = new EpisodeData(10, true);
        for (int i = 0; i < 10; i++) {
            m_EpisodeData[0].m_LevelData[i] = new LevelData("Level" + (i + 1), i == 0);
        }
    }
}

public static class SaveInterop {
    // The records the test also builds on its side, one for each kind of stream.
    static GameData Record(string kind) {
        GameData data = new GameData();
        switch (kind) {
        case "default":
            break;
        case "changed":
            data.m_PlayerData.PlayerCoins = -1234567;
            data.m_CharacterData.CurrentCharacter = 3;
            data.m_WeaponData.CurrentHeavyWeapon = 2;
            data.m_WeaponData.m_Weapons[1].Weapon[3].unlock = true;
            data.m_WeaponData.m_Weapons[0].Weapon[4].Name = "Épée ⚔";
            data.CurrentEpisode = 0;
            data.CurrentLevel = 4;
            for (int i = 0; i < 5; i++) data.m_EpisodeData[0].m_LevelData[i].Unlock = true;
            data.m_EpisodeData[0].m_LevelData[9].LevelSceneName = new string('L', 300);
            break;
        case "shared": {
            // One string object in many members, and one category object in both slots.
            string shared = String.Concat("Shared", " Name");
            foreach (LevelData level in data.m_EpisodeData[0].m_LevelData) level.LevelSceneName = shared;
            data.m_WeaponData.m_Weapons[0].Weapon[2].Name = shared;
            data.m_WeaponData.m_Weapons[1] = data.m_WeaponData.m_Weapons[0];
            break;
        }
        case "nulls": {
            data.m_PlayerData = null;
            data.m_WeaponData.m_Weapons[1] = new WeaponCategoriesData(5);
            EpisodeData episode = new EpisodeData(300, false);
            episode.m_LevelData[0] = new LevelData("First", true);
            episode.m_LevelData[2] = new LevelData("Third", false);
            episode.m_LevelData[299] = new LevelData("Last", false);
            data.m_EpisodeData = new EpisodeData[] { data.m_EpisodeData[0], null, episode };
            break;
        }
        default:
            throw new ArgumentException("unknown kind " + kind);
        }
        return data;
    }

    static void Describe(object value, string path, StringBuilder text) {
        if (value == null) {
            text.Append(path).Append(" = null\n");
        } else if (value is Array) {
            Array array = (Array)value;
            text.Append(path).Append(".Length = ").Append(array.Length).Append('\n');
            for (int i = 0; i < array.Length; i++) Describe(array.GetValue(i), path + "[" + i + "]", text);
        } else if (value is string || value.GetType().IsPrimitive) {
            string shown = value is bool ? ((bool)value ? "true" : "false") : value.ToString();
            text.Append(path).Append(" = ").Append(shown).Append('\n');
        } else {
            foreach (FieldInfo field in value.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance)) {
                Describe(field.GetValue(value), path + "." + field.Name, text);
            }
        }
    }

    static string Describe(object root) {
        StringBuilder text = new StringBuilder();
        Describe(root, root == null ? "null" : root.GetType().Name, text);
        return text.ToString();
    }

    static object Read(string file) {
        using (FileStream stream = File.OpenRead(file)) return new BinaryFormatter().Deserialize(stream);
    }

    static void Write(object root, string file, string types = "full") {
        BinaryFormatter formatter = new BinaryFormatter();
        if (types == "when-needed") {
            formatter.TypeFormat = FormatterTypeStyle.TypesWhenNeeded;
        } else if (types != "full") {
            throw new ArgumentException("unknown type style " + types);
        }
        using (FileStream stream = File.Create(file)) formatter.Serialize(stream, root);
    }

    static int RoundTrip(BinaryFormatter formatter, GameData data) {
        MemoryStream stream = new MemoryStream();
        formatter.Serialize(stream, data);
        stream.Position = 0;
        return ((GameData)formatter.Deserialize(stream)).m_EpisodeData.Length;
    }

    public static int Main(string[] args) {
        Console.OutputEncoding = new UTF8Encoding(false);
        if ((args.Length == 3 || args.Length == 4) && args[0] == "write") {
            Write(Record(args[1]), args[2], args.Length == 4 ? args[3] : "full");
        } else if (args.Length == 2 && args[0] == "describe") {
            Console.Write(Describe(Read(args[1])));
        } else if (args.Length == 2 && args[0] == "describe-kind") {
            Console.Write(Describe(Record(args[1])));
        } else if (args.Length == 3 && args[0] == "roundtrip") {
            Write(Read(args[1]), args[2]);
        } else if (args.Length == 2 && args[0] == "bench") {
            int count = int.Parse(args[1]);
            BinaryFormatter formatter = new BinaryFormatter();
            GameData data = new GameData();
            int members = 0;
            // The first round trips compile the formatter's code; they are left out of the time.
            for (int i = 0; i < 200; i++) members += RoundTrip(formatter, data);
            Stopwatch clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++) members += RoundTrip(formatter, data);
            clock.Stop();
            Console.WriteLine((clock.Elapsed.TotalMilliseconds * 1000.0 / count).ToString(
                System.Globalization.CultureInfo.InvariantCulture) + " " + members);
        } else {
            Console.Error.WriteLine("usage: write <kind> <file> [full|when-needed] | describe <file> | describe-kind <kind> | roundtrip <in> <out> | bench <count>");
            return 2;
        }
        return 0;
    }
}
